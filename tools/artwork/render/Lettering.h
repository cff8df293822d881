#pragma once

#include "tools/artwork/render/Shape.h"

#include <string_view>

namespace artwork
{
enum class Face
{
    medium,
    bold,
    condensed
};

struct TextStyle
{
    Face face;
    float capHeight;

    /** Extra pixels between letters. */
    float tracking = 0;

    /** Widens the letters. */
    float stretch = 1;
};

/** Reads the typefaces; call it once before any text is made. Throws std::runtime_error. */
void loadTypefaces();

/** One line of ASCII text with its capitals centred on `centre`. A hyphen before a digit is set as a minus sign. */
Shape text (std::string_view characters, Vec2 centre, const TextStyle& style);

/** Text that just touches the circle of `radius` at `angle`: from outside, or from inside for a negative radius. */
Shape textAround (std::string_view characters, Vec2 centre, float angle, float radius, const TextStyle& style);
} // namespace artwork
