/*
 * Turns strings into Shapes from the outlines of three font files. text() looks up each glyph's
 * contours in a Typeface, lays them along a baseline, unites them and centres the result;
 * textAround() places such a line against a circle. The faces are read together on first use and
 * shared by later calls.
 */
#include "tools/artwork/render/Lettering.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>

namespace artwork
{
namespace
{
class Typeface
{
public:
    explicit Typeface (const std::string& path)
    {
        std::ifstream file (path, std::ios::binary);
        bytes.assign (std::istreambuf_iterator<char> (file), {});

        // A file that cannot be opened leaves `bytes` empty, so the one check covers both a
        // missing and an unusable font.
        if (bytes.empty() || stbtt_InitFont (&font, bytes.data(), 0) == 0)
            throw std::runtime_error ("cannot read the typeface " + path);
    }

    // `font` keeps a pointer into `bytes`; a copy would point into the original's storage.
    Typeface (const Typeface&) = delete;
    Typeface& operator= (const Typeface&) = delete;

    float capHeight() const
    {
        int top = 0;
        stbtt_GetCodepointBox (&font, 'H', nullptr, nullptr, nullptr, &top);
        return static_cast<float> (top);
    }

    float advance (int character, int following) const
    {
        int width = 0;
        stbtt_GetCodepointHMetrics (&font, character, &width, nullptr);
        return static_cast<float> (width + stbtt_GetCodepointKernAdvance (&font, character, following));
    }

    std::vector<Contour> contours (int character, Vec2 pen, Vec2 scale) const
    {
        constexpr int curveSteps = 5;
        // Fonts measure y upwards and the artwork downwards, hence the minus.
        const auto place = [&] (float x, float y) { return pen + Vec2 { x * scale.x, -y * scale.y }; };

        stbtt_vertex* vertices = nullptr;
        const auto count = stbtt_GetCodepointShape (&font, character, &vertices);
        std::vector<Contour> result;

        for (const auto& vertex : std::span (vertices, static_cast<size_t> (count)))
        {
            const auto end = place (vertex.x, vertex.y);

            if (vertex.type == STBTT_vmove)
                result.emplace_back();

            if (vertex.type == STBTT_vcurve)
            {
                const auto start = result.back().back();
                const auto control = place (vertex.cx, vertex.cy);

                for (int step = 1; step < curveSteps; ++step)
                {
                    // Replaces a quadratic curve by 5 straight pieces: four points at t = 0.2 to
                    // 0.8 here, and the end point below.
                    const auto t = static_cast<float> (step) / curveSteps;
                    result.back().push_back (mix (mix (start, control, t), mix (control, end, t), t));
                }
            }

            result.back().push_back (end);
        }

        stbtt_FreeShape (&font, vertices);
        return result;
    }

private:
    std::vector<unsigned char> bytes;
    stbtt_fontinfo font {};
};

const Typeface& typeface (Face face)
{
    // The order must match that of Face, whose value is the index. Each Typeface is built in
    // place, so none needs copying.
    static const std::array faces { Typeface (HALVERN_FACE_MEDIUM), Typeface (HALVERN_FACE_BOLD),
                                    Typeface (HALVERN_FACE_CONDENSED) };
    return faces[static_cast<size_t> (face)];
}
} // namespace

void loadTypefaces()
{
    typeface (Face::medium);
}

Shape text (std::string_view characters, Vec2 centre, const TextStyle& style)
{
    constexpr int minusSign = 0x2212;
    const auto& face = typeface (style.face);
    const auto scale = Vec2 { style.stretch, 1 } * (style.capHeight / face.capHeight());
    // The baseline lies half a capital's height below the centre. Sideways, the text starts at 0
    // and is centred once its full width is known.
    Vec2 pen { 0, centre.y + style.capHeight / 2 };
    std::vector<Shape> glyphs;

    const auto codeAt = [&] (size_t i) -> int
    { return static_cast<unsigned char> (i < characters.size() ? characters[i] : ' '); };

    for (size_t i = 0; i < characters.size(); ++i)
    {
        const auto following = codeAt (i + 1);
        const auto character = codeAt (i) == '-' && std::isdigit (following) != 0 ? minusSign : codeAt (i);

        // A space has no contours and adds no glyph, but the pen still advances.
        if (auto contours = face.contours (character, pen, scale); ! contours.empty())
            glyphs.push_back (polygon (std::move (contours)));

        pen.x += face.advance (character, following) * scale.x + style.tracking;
    }

    const auto all = united (std::move (glyphs));
    // Moves sideways only, so that descenders do not lift the line.
    return moved (all, { centre.x - all.bounds.centre.x, 0 });
}

Shape textAround (std::string_view characters, Vec2 centre, float angle, float radius, const TextStyle& style)
{
    const auto shape = text (characters, centre, style);
    const auto direction = polar (angle);
    // How far the text extends from its centre along the direction: half its width at 3 o'clock,
    // half a capital at 12. A radius of 50 with a reach of 8 puts the centre at 58; -50 puts it at
    // 42, inside the circle.
    const auto reach = Vec2 { direction.x * shape.bounds.halfSize.x, direction.y * style.capHeight / 2 }.length();
    return moved (shape, direction * std::abs (radius + reach));
}
} // namespace artwork
