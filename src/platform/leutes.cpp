#include "leutes.h"

#include "gyuru.h"

// The writer is the library's input thread, whose events the library
// handles one at a time; the reader the main thread.
static Gyuru<LEUTES_HELY> leutesek;
// The writer's own: the last event it saw, press or release.
static int elozo = -1;

void leutes_rogzit(int scancode)
{
    const bool ismetles = scancode == elozo && !(scancode & LEUTES_ELENGEDES);
    elozo = scancode;
    if ((scancode & LEUTES_ELENGEDES) || ismetles)
        return;
    gyuru_ir(leutesek, {scancode});
}

bool leutes_elso(int *scancode)
{
    Nyomas<1> p;
    if (!gyuru_elso(leutesek, &p))
        return false;
    *scancode = p[0];
    return true;
}

bool leutes_kovetkezo(int *scancode)
{
    Nyomas<1> p;
    if (!gyuru_kovetkezo(leutesek, &p))
        return false;
    *scancode = p[0];
    return true;
}

bool leutes_varakozik(int scancode) { return gyuru_van(leutesek, {scancode}); }

void leutes_torol() { gyuru_torol(leutesek); }

void leutes_alaphelyzet()
{
    leutes_torol();
    elozo = -1;
}
