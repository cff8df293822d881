#pragma once

#include <string_view>

/** What can be told about a document without building it. */
struct XmlOutline
{
    int depth = 0; ///< of the elements, as far as the text is well formed
    bool hasDoctype = false;
    bool isWellFormed = false;
};

/** Walks UTF-8 text to the end of its root element, without recursion.

    The framework's parser carries on after most faults, in ways that hide tags from any simple count. So "well formed"
    here is a plain subset of XML on which the two cannot disagree: ASCII names, quoted attributes, the five standard
    entities and character numbers, comments, CDATA, and processing instructions only before the root. */
XmlOutline outlineXml (std::string_view text);
