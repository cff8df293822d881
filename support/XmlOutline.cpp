/*
 * Walks an XML text from front to back, without recursion, to find how deeply its elements nest
 * and whether the parser may have it. A Walk holds the text still unread and the number of open
 * elements; its methods consume text from the front, so the order of calls in each condition is
 * the order of the grammar. The walk ends at the first fault or when the root element closes, and
 * what follows the root is not looked at.
 */
#include "support/XmlOutline.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace
{
constexpr std::string_view whiteSpace = " \t\r\n";
constexpr std::string_view nameCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-:.";

/** `entity` is what stands between "&" and ";". */
bool isPlainEntity (std::string_view entity)
{
    // The parser gives up on a longer number, and cannot store a larger one.
    constexpr size_t mostDigits = 8;
    constexpr std::uint32_t largestCharacter = 0x1fffff;

    // Only these five names pass; one that a DOCTYPE would have to define is a fault.
    if (! entity.starts_with ('#'))
        return entity == "amp" || entity == "lt" || entity == "gt" || entity == "quot" || entity == "apos";

    const auto isHex = entity.starts_with ("#x");
    const auto digits = entity.substr (isHex ? 2 : 1);
    const auto* const end = digits.data() + digits.size();

    std::uint32_t character = 0;
    const auto parsed = std::from_chars (digits.data(), end, character, isHex ? 16 : 10);
    // The whole text must be digits of its base: "#x41" and "#65" both give 65, while "#12a" stops
    // at the "a" and "#" has no digit, so both are refused.
    return parsed.ec == std::errc() && parsed.ptr == end && digits.size() <= mostDigits
           && character <= largestCharacter;
}

/** Every read... function takes one construct off the front of the text, and returns false at a fault. */
class Walk
{
public:
    explicit Walk (std::string_view text) : rest (text) {}

    XmlOutline run()
    {
        // Uses up the text, so a Walk runs once. At a fault the remaining steps are skipped, and
        // depth keeps what was reached until then.
        outline.isWellFormed = readProlog() && take ("<") && readStartTag() && readContent();
        return outline;
    }

private:
    bool readProlog()
    {
        for (skipAny (whiteSpace); rest.starts_with ("<?") || rest.starts_with ("<!--"); skipAny (whiteSpace))
            if (! (take ("<?") ? skipPast ("?>") : take ("<!--") && skipPast ("-->")))
                return false;

        outline.hasDoctype = rest.starts_with ("<!DOCTYPE");
        return ! outline.hasDoctype;
    }

    bool readContent()
    {
        // A root that closes itself leaves the count at 0, so there is no content to read. Since
        // an end tag is only read while the count is above 0, it cannot go negative.
        while (openElements > 0)
            if (! readTextThrough ('<') || ! readMarkup())
                return false;

        return true;
    }

    /** A processing instruction is a fault here: with text after it, the parser would loop for ever. */
    bool readMarkup()
    {
        if (take ("!--"))
            return skipPast ("-->");

        if (take ("![CDATA["))
            return skipPast ("]]>");

        // The opening "<" is already consumed here. Any other "!" or "?" construct ends up in
        // readStartTag, which refuses it because neither is a name character.
        return take ("/") ? readEndTag() : readStartTag();
    }

    bool readStartTag()
    {
        if (! skipAny (nameCharacters))
            return false;

        // Taken before it is known whether the element closes itself, so an empty one counts too:
        // a self-closing child of the root is at 0 + 1 + 1 = 2.
        outline.depth = std::max (outline.depth, openElements + 1);

        for (skipAny (whiteSpace); skipAny (nameCharacters); skipAny (whiteSpace))
            if (! readAttributeValue())
                return false;

        if (take ("/>"))
            return true;

        ++openElements;
        return take (">");
    }

    bool readAttributeValue()
    {
        skipAny (whiteSpace);

        if (! take ("="))
            return false;

        skipAny (whiteSpace);
        return take ("\"") ? readTextThrough ('"') : take ("'") && readTextThrough ('\'');
    }

    bool readEndTag()
    {
        // Closes the innermost open element; the name is skipped without being compared with that
        // of the start tag.
        --openElements;
        skipAny (nameCharacters);
        skipAny (whiteSpace);
        return take (">");
    }

    /** The parser takes everything from an "&" to the next ";" for one entity, quotes and tags included. */
    bool readTextThrough (char terminator)
    {
        const auto end = rest.find (terminator);

        if (end == std::string_view::npos)
            return false;

        const auto text = rest.substr (0, end);
        rest.remove_prefix (end + 1);

        for (auto start = text.find ('&'); start != std::string_view::npos; start = text.find ('&', start + 1))
        {
            // The search stays within the text before the terminator, so an entity still open at
            // the closing quote or the next tag is a fault, as is the bare "&" in "Tom & Jerry".
            const auto semicolon = text.find (';', start);

            if (semicolon == std::string_view::npos || ! isPlainEntity (text.substr (start + 1, semicolon - start - 1)))
                return false;
        }

        return true;
    }

    bool take (std::string_view token)
    {
        const auto found = rest.starts_with (token);
        // Without a match nothing is consumed, so callers can try one token after another.
        rest.remove_prefix (found ? token.size() : 0);
        return found;
    }

    bool skipPast (std::string_view token)
    {
        // When the token is missing, find gives npos, the minimum becomes the size, and take then
        // fails on the emptied text.
        rest.remove_prefix (std::min (rest.find (token), rest.size()));
        return take (token);
    }

    /** True when it skipped at least one. */
    bool skipAny (std::string_view characters)
    {
        // If all that is left belongs to the set, npos is likewise cut to the size and everything
        // is skipped.
        const auto count = std::min (rest.find_first_not_of (characters), rest.size());
        rest.remove_prefix (count);
        return count > 0;
    }

    std::string_view rest;
    // Elements whose start tag was read and whose end tag was not; one that closes itself is not
    // added.
    int openElements = 0;
    XmlOutline outline;
};
} // namespace

XmlOutline outlineXml (std::string_view text)
{
    return Walk (text).run();
}
