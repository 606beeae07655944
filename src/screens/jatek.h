// One game `play`: the frame with its click pass, score and stage picture;
// then the win or loss screen, and after a win the name entry and the
// top-list update. Run by the main menu's Start button; paced by `counter`.
#ifndef AKASZTOFA_SCREEN_GAME_H
#define AKASZTOFA_SCREEN_GAME_H

#include "betu.h"
#include "kocka.h"
#include "nevmegadas.h"
#include "szolista.h"

#include <allegro.h>

constexpr int ELETEK = 8;   // wrong guesses that lose the game
constexpr int JO_PONT = 50; // score for a correct key

// Screen places of the game: the stage picture (and its size), the score, the prompt.
constexpr int EMBER_X = 573, EMBER_Y = 97, EMBER_W = 100, EMBER_H = 175;
constexpr int PONT_X = 500, PONT_Y = 10;
constexpr int KERDES_X = 100, KERDES_Y = 250;

enum Vegjatek { FOLYIK, NYERT, VESZTETT }; // how the latest frame left the game

// What a game frame shows besides the background and the word, which stay
// the same all game: a frame with the same of these is the same frame.
struct JatekTartalom {
    unsigned long ember;     // the stage picture (kep_sorszam)
    int px, py;              // the pointer, for the hovered key
    int allapot[BETU_DB];    // every key's state
    int felfedve[SZO_MERET]; // tomb: the revealed letters
    int pontszam;
};

// State of one game.
struct Jatek {
    int elet;          // wrong guesses so far
    int pontszam;      // score
    int jo;            // verdict of the latest search: 1 found, 0 not found
    BITMAP *hatter;    // game background
    BITMAP *ember;     // stage picture of the current frame
    char str[16];      // path of the stage picture; its digit follows elet
    int xm, ym;        // pointer sampled at the start of the frame
    Vegjatek vege;     // set by the frame that ends the game
    int kilep;         // 1 once an end screen has run (or the no-word message is dismissed)
    bool nyert;        // the win screen has run: the result is to be recorded
    bool rogzitve;     // the result has been recorded (once per game)
    bool elengedve;    // no-word message: the button was free since it appeared
    Nev nev;
    Kocka<JatekTartalom> kocka; // the frame the last composing pass showed
};

// Set-up: fresh state, background, timers, keyboard, word and its ends revealed.
void jatek_kezdes(Jatek &j);
// One pass: the clicks, the frame (shown again when nothing in it changed),
// the win and loss tests; with no word from the list, the message screen.
void jatek_lepes(Jatek &j);
// One turn: on a pending tick the pass, the end screen it calls for and the
// decrement; then the record of a win, and until the game is over the wait
// for the next tick (--low-power only).
void jatek_kor(Jatek &j);
// Tear-down: releases the game's pictures (the key pictures stay for the next game).
void jatek_vege(Jatek &j);
// Runner, called by the main menu: until the game ends, Escape or the window's close.
void play();

#endif
