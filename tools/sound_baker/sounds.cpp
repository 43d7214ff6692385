/*
 * Builds the whole set of sounds as finished sample buffers. MakeSounds calls one recipe per
 * sound; each mixes notes, and in some cases noise, into a fresh Buffer, and Make then scales the
 * mix to its peak and fades the end if asked. Because of this scaling, the gains inside a recipe
 * only set the balance between its parts, not the final loudness. Noise seeds are fixed numbers,
 * so a bake repeats exactly.
 */
#include "sounds.h"

#include <array>

namespace vindrel::sound {

namespace {

// The instruments. Bells ring with inharmonic partials that die faster the higher they are;
// the marimba's strong fourth partial gives its woody knock; the music box is nearly pure.
const Timbre GLOCK{{{1, 1, 1}, {2.76, 0.35, 2.2}, {5.40, 0.15, 4}, {8.93, 0.06, 6}}, 0.002, 0.45};
const Timbre TICK{{{1, 1, 1}, {2.76, 0.25, 2.5}, {5.40, 0.08, 4}}, 0.001, 0.05};
const Timbre MARIMBA{{{1, 1, 1}, {4.0, 0.25, 3.5}, {9.9, 0.05, 7}}, 0.003, 0.3};
const Timbre MUSIC_BOX{{{1, 1, 1}, {2, 0.2, 1.8}, {3, 0.08, 3}}, 0.003, 0.7, 0, 0.1};
const Timbre SOFT_BASS{{{1, 1, 1}, {2, 0.25, 1.5}, {3, 0.06, 2.5}}, 0.01, 0.6, 0, 0.08};
const Timbre POP{{{1, 1, 1}, {2, 0.15, 2}}, 0.0015, 0.012};
const Timbre THUD{{{1, 1, 1}, {2, 0.2, 2}}, 0.004, 0.05};
const Timbre SOFT_TONE{{{1, 1, 1}, {2, 0.3, 1.5}, {3, 0.1, 2}}, 0.012, 0.16};
const Timbre HORN{
    {{1, 1, 1.0}, {2, 0.41, 1.3}, {3, 0.24, 1.6}, {4, 0.16, 1.9}, {5, 0.12, 2.2}, {6, 0.1, 2.5}},
    0.025,
    1.2,
    0,
    0.12,
    5,
    0.08};

// A name NoteHz cannot read gives 0, and Note adds nothing for a pitch of 0, so a mistyped note
// goes missing without an error.
double Hz(const char* name) {
    return NoteHz(name);
}

Buffer Tap() {
    Buffer b(0.09, false);
    // Length 0 lets the note ring until it decays or the buffer ends, while the pitch drops from
    // 1300 towards 800 Hz.
    b.Note(POP, 0, 1300, 1, 0, 800);
    return b;
}

Buffer Coin() {
    Buffer b(0.22, false);
    b.Note(TICK, 0, Hz("B6"), 1);
    b.Note(TICK, 0, Hz("E7"), 0.7);
    b.Rattle(0, 0.002, 1, 0.2, 3);
    return b;
}

Buffer Miss() {
    Buffer b(0.55, false);
    b.Note(SOFT_TONE, 0, Hz("E4"), 1);
    // The factor 0.97 makes the second note sag by about half a semitone.
    b.Note(SOFT_TONE, 0.13, Hz("C4"), 0.9, 0, Hz("C4") * 0.97);
    return b;
}

Buffer Success() {
    Buffer b(1.5, false);
    const std::array<const char*, 4> rising{"G5", "C6", "E6", "G6"};
    for (size_t i = 0; i < rising.size(); ++i) b.Note(GLOCK, 0.07 * double(i), Hz(rising[i]), 0.8);
    b.Note(GLOCK, 0.30, Hz("C7"), 1);
    for (const char* n : {"C5", "E5", "G5"}) b.Note(MARIMBA, 0.30, Hz(n), 0.35);
    return b;
}

// The leaf sweeps over for about a second (the pager's turn) and lands with a soft thud.
Buffer Page() {
    Buffer b(1.0, false);
    b.Swish(0, 0.30, 0.55, 600, 2400, 1, 7);
    // The swish lasts 0.30 + 0.55 = 0.85 s, so the thud at 0.78 s lands in its fading tail.
    b.Note(THUD, 0.78, 110, 0.35);
    return b;
}

Buffer Gift() {
    Buffer b(1.6, false);
    b.Note(HORN, 0.00, Hz("C5"), 0.8, 0.10);
    b.Note(HORN, 0.11, Hz("E5"), 0.8, 0.10);
    b.Note(HORN, 0.22, Hz("G5"), 0.8, 0.12);
    for (const char* n : {"C5", "E5", "G5", "C6"}) b.Note(HORN, 0.36, Hz(n), 0.7, 0.75);
    b.Note(GLOCK, 0.36, Hz("G6"), 0.35);
    b.Note(GLOCK, 0.44, Hz("C7"), 0.35);
    b.Note(GLOCK, 0.52, Hz("E7"), 0.35);
    return b;
}

Buffer Purchase() {
    Buffer b(1.1, false);
    b.Rattle(0, 0.14, 14, 0.5, 11);
    b.Note(GLOCK, 0.05, Hz("E6"), 0.8);
    b.Note(MARIMBA, 0.05, Hz("C5"), 0.5);
    b.Note(GLOCK, 0.16, Hz("A6"), 1);
    b.Note(MARIMBA, 0.16, Hz("A4"), 0.4);
    return b;
}

// The tune: eight bars at 90 beats a minute (a beat is exactly 14700 samples, so the loop is a
// whole number of samples), I-vi-IV-V twice with a turn at the end: a music-box melody over a
// marimba arpeggio and a soft bass.
Buffer Tune() {
    constexpr double BEAT = 60.0 / 90.0;
    constexpr int BEATS = 32;
    // The int64_t argument selects the constructor that counts samples: 32 * 14700 = 470400, with
    // no rounding from seconds. As this is a loop, notes ringing past the end wrap round to the
    // start.
    Buffer b(int64_t(BEATS) * 14700, true);
    struct Chord {
        const char *bass, *root, *third, *fifth, *third8, *root8;
    };
    // One chord per half bar.
    const Chord C{"C3", "C4", "E4", "G4", "E5", "C5"};
    const Chord Am{"A2", "A3", "C4", "E4", "C5", "A4"};
    const Chord F{"F2", "F3", "A3", "C4", "A4", "F4"};
    const Chord G{"G2", "G3", "B3", "D4", "B4", "G4"};
    const Chord Em{"E2", "E3", "G3", "B3", "G4", "E4"};
    const std::array<Chord, 16> halves{C, C, Am, Am, F, F, G, G, C, C, Em, Em, F, G, C, C};
    for (size_t h = 0; h < halves.size(); ++h) {
        const Chord& c = halves[h];
        const double at = double(h) * 2 * BEAT;
        b.Note(SOFT_BASS, at, Hz(c.bass), 0.5, 2 * BEAT);
        const std::array<const char*, 4> eighths{c.root, c.fifth, c.third8, c.fifth};
        for (size_t e = 0; e < 4; ++e) {
            // The second half of a bar opens on root8 instead of root: a bar of C plays C4 G4 E5
            // G4, then C5 G4 E5 G4.
            const char* n = h % 2 == 1 && e == 0 ? c.root8 : eighths[e];
            b.Note(MARIMBA, at + double(e) * BEAT / 2, Hz(n), e == 0 ? 0.22 : 0.16);
        }
    }
    struct Tone {
        double beat;
        const char* note;
        double beats;
    };
    // Each tone starts on the beat where the one before it ends, except for a rest on beat 15. The
    // last one ends on beat 32, exactly the length of the loop.
    const Tone melody[] = {{0, "E5", 1},  {1, "G5", 1},  {2, "C6", 2},  {4, "B5", 1},  {5, "A5", 1},
                           {6, "E5", 2},  {8, "F5", 1},  {9, "A5", 1},  {10, "C6", 1}, {11, "A5", 1},
                           {12, "G5", 3}, {16, "E5", 1}, {17, "G5", 1}, {18, "C6", 1}, {19, "E6", 1},
                           {20, "D6", 1}, {21, "B5", 1}, {22, "G5", 2}, {24, "A5", 1}, {25, "F5", 1},
                           {26, "D5", 1}, {27, "B4", 1}, {28, "C5", 4}};
    for (const Tone& t : melody) b.Note(MUSIC_BOX, t.beat * BEAT, Hz(t.note), 0.5, t.beats * BEAT);
    return b;
}

// Fading after scaling can only lower samples, so the peak is not exceeded. The fade also brings
// the last sample to exactly 0, which the baker's check demands of a one-shot.
Baked Make(const char* name, double peak, Buffer buffer, double fade) {
    buffer.Normalize(peak);
    if (fade > 0) buffer.FadeOut(fade);
    return {name, peak, std::move(buffer)};
}

}  // namespace

std::vector<Baked> MakeSounds() {
    std::vector<Baked> all;
    all.push_back(Make("tap", 0.30, Tap(), 0.01));
    all.push_back(Make("coin", 0.32, Coin(), 0.02));
    all.push_back(Make("miss", 0.30, Miss(), 0.05));
    all.push_back(Make("success", 0.60, Success(), 0.15));
    all.push_back(Make("page", 0.28, Page(), 0.04));
    all.push_back(Make("gift", 0.55, Gift(), 0.20));
    all.push_back(Make("purchase", 0.50, Purchase(), 0.15));
    // A fade of 0 skips FadeOut: fading the end of a loop would open a dip at each repeat.
    all.push_back(Make("bgm", 0.30, Tune(), 0));
    return all;
}

}  // namespace vindrel::sound
