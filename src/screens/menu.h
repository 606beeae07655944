// The main menu `jatekmenu`, the program's main loop: a background, an
// overlay and three picture buttons (start, top list, exit) that follow the
// pointer. Run by main; it runs the game and the top-list screen.
#ifndef AKASZTOFA_SCREEN_MENU_H
#define AKASZTOFA_SCREEN_MENU_H

#include "kocka.h"

#include <allegro.h>

constexpr int MENU_GOMBOK = 3; // start, top list, exit

// What a menu frame shows besides the background: each button's picture (kep_sorszam).
struct MenuTartalom {
    unsigned long gombok[MENU_GOMBOK];
};

struct Menu {
    BITMAP *hatter, *hatter2; // hatter2 laid over hatter at set-up, when it fits (then NULL)
    BITMAP *gombok[MENU_GOMBOK]; // the buttons' pictures: start, top list, exit
    int kilep; // 1 once the exit button has been clicked
    Kocka<MenuTartalom> kocka; // the frame the last composing pass showed
};

// The button a pass found clicked (the buttons' areas do not overlap).
enum MenuValasz { SEMMI, KILEPES, INDITAS, TOPLISTA };

// Set-up: pictures, the menu tick, the pointer.
void menu_kezdes(Menu &m);
// One pass: pictures follow the pointer, draw and show (or show the same
// frame again when no picture changed); returns the button clicked.
MenuValasz menu_lepes(Menu &m);
// One turn of the loop: on a pending `menu` tick the pass, then the game or
// the top-list screen it asks for, then the tick's decrement; then, unless
// the menu is left, the wait for the next tick (--low-power only).
void menu_kor(Menu &m);
// Tear-down: releases the menu's pictures.
void menu_vege(Menu &m);
// Runner, called by main: until the exit button is clicked or the window is closed.
void jatekmenu();

#endif
