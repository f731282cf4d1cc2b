// Colour attributes written from the plain text's point of view.
//
// Colouring reads the text's own characters (no tab fill, no soft breaks)
// and finds a colour for each of them; the attribute buffer stands beside
// the laid-out text. This puts the colours of plain characters onto the
// laid-out range: each character gets its own colour, and each layout byte
// (a tab's fill, a soft break) the colour of the character before it, so a
// tab's fill is painted as its tab and a row break never changes a colour.
#pragma once

#include <cstdint>
#include <vector>

#include "editor/editctl/edit_core.h"

// The attributes of the laid-out range [from, to) become those of the plain
// characters in it, taken from attrs, where attrs[0] is the attribute of the
// plain position plainBase (which must not lie behind the plain position of
// from, nor more than one before it: the character before the range gives
// the colour of layout bytes at its start). count is the number of entries
// in attrs; a position outside them gets 0.
void SetPlainAttrs(CColorEditCore& core, int from, int to, int plainBase, const uint8_t* attrs, int count);

// The attributes of the plain characters [plainFrom, plainTo) (clamped to
// the text): each character's own, layout bytes left out.
std::vector<uint8_t> GetPlainAttrs(const CColorEditCore& core, int plainFrom, int plainTo);
