// Music written as text and played by a General MIDI synthesiser.
//
// A part's notes are words such as "C4:1" (the note and its length in beats), "E4+G4:2" (a chord),
// "r:1" (a rest) or "D5:0.5@100" (with its own loudness). Bar lines "|" are only for the reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/sound/wave.h"

namespace kv::content::sound {

struct Note {
  double beat = 0;  // When it starts.
  double beats = 1;
  int key = 60;  // MIDI numbering: 60 is middle C.
  int velocity = 80;
};

struct Part {
  int program = 0;  // General MIDI, from 0.
  bool drums = false;
  int volume = 100;
  int pan = 64;
  int reverb = 40;
  int chorus = 0;
  std::vector<Note> notes;
};

struct Score {
  double tempo = 90;  // Beats a minute.
  std::vector<Part> parts;
};

// The notes of one pass of a part, from beat 0; nothing, with the reason, for a word it cannot
// read.
std::optional<std::vector<Note>> ReadNotes(std::string_view text, int velocity,
                                           std::string& mistake);
double LengthInBeats(const std::vector<Note>& notes);

// The synthesiser's instruments, from the system's sound fonts; empty when there is none.
std::string FindSoundFont();

// Stereo at 44100 frames a second, with a few seconds for the last notes to ring out.
Wave Perform(const Score& score, const std::string& soundFont);

}  // namespace kv::content::sound
