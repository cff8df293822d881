/*
 * Command line tool that writes the catalogue's pictures as PNG files into a folder, optionally
 * just those matching a text. It exits with 0 on success, 1 when an exception ends the drawing and
 * 2 on wrong usage.
 */
#include "tools/artwork/Catalogue.h"
#include "tools/artwork/render/Lettering.h"
#include "tools/artwork/render/PngFile.h"

#include <iostream>

namespace
{
/** Draws the pictures whose names contain `filter`. */
void drawInto (const std::filesystem::path& folder, const std::string& filter)
{
    // An empty filter is found in any name, so leaving out the argument draws everything.
    const auto matches = [&] (const std::string& name) { return name.find (filter) != std::string::npos; };
    auto drewAny = false;

    artwork::loadTypefaces();
    std::filesystem::create_directories (folder);

    for (const auto& entry : artwork::catalogue())
    {
        // One matching name selects the whole entry: "sml1" also writes sml2 and sml4.
        if (std::ranges::none_of (entry.names, matches))
            continue;

        const auto strip = entry.draw();
        drewAny = true;

        for (const auto& name : entry.names)
        {
            artwork::writePng (strip, folder / (name + ".png"));
            std::cout << name << ".png\n" << std::flush;
        }
    }

    if (! drewAny)
        throw std::runtime_error ("no picture's name contains " + filter);
}
} // namespace

int main (int argc, char* argv[])
{
    // The count is tested first, so argv[1] is read only when it exists.
    if (argc < 2 || argc > 3 || argv[1][0] == '-')
    {
        std::cerr << "Draws the window's pictures.\nUsage: halvern_artwork <folder> [<text in the names to draw>]\n";
        return 2;
    }

    try
    {
        drawInto (argv[1], argc == 3 ? argv[2] : "");
        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "halvern_artwork: " << error.what() << '\n';
        return 1;
    }
}
