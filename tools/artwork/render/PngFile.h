#pragma once

#include "tools/artwork/render/Picture.h"

#include <filesystem>

namespace artwork
{
/** Stacks the frames into one file, which has an alpha channel only if it needs one. Throws std::runtime_error. */
void writePng (const Strip& strip, const std::filesystem::path& file);
} // namespace artwork
