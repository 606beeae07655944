// One game from start to end: the game loop with its click pass, score and
// stage picture; the win and loss screens; the winner's name entry; and the
// top list file "top.top". Started by the main menu's Start button.
#ifndef AKASZTOFA_GAME_H
#define AKASZTOFA_GAME_H

#include <allegro.h>

#include <cstdio>

// ---- Game loop --------------------------------------------------------------

constexpr int ELETEK = 8;        // the eighth wrong guess loses
constexpr int JO_PONT = 50;      // score for a correct key
constexpr int NEV_MAX = 20;      // longest name the entry accepts

// State of one game.
struct Jatek {
    int elet;           // wrong guesses so far
    int pontszam;       // score
    int jo;             // verdict of the latest search: 1 found, 0 not found
    BITMAP *hatter;     // game background
    BITMAP *ember;      // stage picture of the current frame
    char str[16];       // path of the stage picture; its digit follows elet
    int xm, ym;         // pointer sampled at the start of the frame
    int kilep;          // 1 once an end screen has run
    bool nyert;         // the win screen has run: the result is to be recorded
    bool rogzitve;      // the result has been recorded (once per game)
    char nev[NEV_MAX + 1];
};

// Called by the main menu: plays one game and returns when it ends.
void play();

// Set-up of a game: fresh state, pictures, timers, keyboard, word.
void jatek_kezdes(Jatek &j);
// Steps of one frame up to its copy to the screen (clicks, keyboard, stage, word, texts).
void jatek_rajz(Jatek &j);
// One whole frame: jatek_rajz, then the win or loss screen if the game has ended.
void jatek_keret(Jatek &j);
// After the win screen: the name entry, the name on standard output, the top-list update.
void jatek_rogzites(Jatek &j);
// One spin of the game loop: a frame when a tick is pending, then the record of a win.
void jatek_menet(Jatek &j);
// Releases the game's pictures.
void jatek_vege(Jatek &j);

// ---- End-of-game screens ----------------------------------------------------

// Run until Escape is held (or the window is closed), one step per game tick.
void nyertes_kepernyo();
void vesztes_kepernyo();
// One step each: fade vscreen, draw the message, show it.
void nyertes_lepes();
void vesztes_lepes();
// The fades themselves, on 32-bit bitmaps, over at most 800 x 600 pixels:
// toward white (a channel below 250 rises by 5) and toward black (a channel
// above 5 falls by 5).
void feherites(BITMAP *bmp);
void sotetites(BITMAP *bmp);

// ---- Name entry -------------------------------------------------------------

// Runs until Enter is held and returns the name typed (in `nev`, at most 20 characters).
const char *nevmegadas(char (&nev)[NEV_MAX + 1]);
// One pass on a counter2 tick. Returns false, without reading keys or
// drawing, once the name is full.
bool nevmegadas_lepes(char (&nev)[NEV_MAX + 1]);

// ---- Top list file ----------------------------------------------------------

constexpr int TOP_DB = 10;
constexpr const char *TOP_FAJL = "top.top";
constexpr const char *NEVTELEN = "NEVTELEN"; // written for an empty name

// The ten best results, entry 0 the best.
struct Toplista {
    char nevek[TOP_DB][NEV_MAX + 1];
    int pontok[TOP_DB];
};

// Fills all ten entries from the file; what it does not supply is an empty name with 0.
void toplista_olvas(const char *fajl, Toplista &t);
// The same from an open file; NULL reads as an empty file.
void toplista_olvas_fajlbol(std::FILE *f, Toplista &t);
// The placement rule: the new result overwrites the entry it beats.
void toplista_elhelyez(Toplista &t, const char *nev, int pont);
// Writes the ten entries to a temporary file and renames it over `fajl`.
// On failure the old file stays, a line goes to standard error, and the result is false.
bool toplista_ir(const char *fajl, const Toplista &t);
// Reads, places and writes under an exclusive lock, so two copies of the game do not lose a result.
bool toplista_frissit(const char *fajl, const char *nev, int pont);
// The form a name takes in the file: one token (spaces become '_'), never empty.
void nev_fajlba(const char *nev, char (&kimenet)[NEV_MAX + 1]);

#endif
