// The property checks behind the fuzz targets: each takes one arbitrary input, drives a decoder
// or parser with it and throws PropertyBroken when a rule that must hold for every input fails.
// The fuzzers and the replay of their regression inputs in the unit tests share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace fuzzing {

struct PropertyBroken : std::logic_error {
    explicit PropertyBroken(const std::string& what) : std::logic_error(what) {}
};

// Throws PropertyBroken with `what` unless `holds`.
inline void require(bool holds, const char* what) {
    if (!holds) throw PropertyBroken(what);
}

using Check = void (*)(const std::uint8_t* data, std::size_t size);

// Input: byte 0 is a count n (taken modulo 16), the next n bytes are the lengths of the first
// n pieces the stream is fed in, the rest is the terminal's byte stream. Every key text is one
// non-NUL character or NUL and a scan code; the keys do not depend on how the stream is split
// into feed() calls; time-outs at the piece boundaries leave the keys well formed.
void checkKeyDecoder(const std::uint8_t* data, std::size_t size);

// Input: byte 0 picks the row the prompt starts on (1 to 24), the rest is what the terminal
// sends, after which the user only presses Enter. The typed line holds at most 255 characters
// from 32 to 126; while line entry waits the cursor is in the text window, its cell is the one
// inverted cell and row 25 is blank; after Enter no cell is inverted and, where nothing
// scrolled, the screen holds exactly the prompt, "? " and the line.
void checkLineEntry(const std::uint8_t* data, std::size_t size);

// Input: the text. A number's value and validity do not change when a blank and more text
// follow it, nor with leading blanks before the item; a sign in front of an unsigned decimal
// text negates or keeps its value; an entered number is refused only with error 6 and only
// beyond the Single range. The text item is a part of the line that a blank in front or more
// text after its end does not change.
void checkNumberText(const std::uint8_t* data, std::size_t size);

// Input: a program of screen operations (see screen_model_check.cpp). After every operation the
// cursor is in rows 1 to 24 and columns 1 to 80, row 25 is blank and the palette is the
// standard one under the last background; a short text of plain characters lands in one row
// right before the cursor.
void checkScreenModel(const std::uint8_t* data, std::size_t size);

// Input: the settings text after "COM1:". The text is accepted or refused, the same in either
// letter case; accepted settings are in range; opening "COM1:" with it ends in error 64 exactly
// when the text is refused, and otherwise in error 68 for the missing port, never anything else.
void checkSerialSettings(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzing
