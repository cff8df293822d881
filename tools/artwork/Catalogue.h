#pragma once

#include "tools/artwork/render/Picture.h"

#include <string>

namespace artwork
{
struct Entry
{
    /** Without ".png". Files that show the same thing share an entry, which is drawn once. */
    std::vector<std::string> names;

    std::function<Strip()> draw;
};

/** Every picture of the window. */
std::vector<Entry> catalogue();
} // namespace artwork
