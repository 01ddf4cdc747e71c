#pragma once
// Fonts shared by the text tests: one registry over the installed Roboto fonts, built on first
// use, since rasterising the atlases is the slow part of every test.

#include <string>
#include <vector>

#include "engine/text/font_registry.h"
#include "engine/text/rich_text.h"

namespace engine::testing {

FontRegistry& TestFonts();

// Roboto Regular, 40 px, opaque white.
TextStyle BaseStyle();

// The text of every glyph and icon of a run list, icons written as "[sprite N]".
std::string Describe(const std::vector<TextRun>& runs);

}  // namespace engine::testing
