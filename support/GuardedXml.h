#pragma once

#include <juce_core/juce_core.h>

/*  The only way in for XML from outside: states, presets, mappings and settings. The framework's parser recurses
   without a limit and expands entities, so a small file could take the host down. Every reader here gives nullptr for a
    document that is malformed, nests too deeply or has a DOCTYPE. Any thread. */

inline constexpr int maxXmlNestingDepth = 64;
inline constexpr juce::int64 maxXmlFileBytes = 16 * 1024 * 1024;

/** What xmlNestingDepth answers for a DOCTYPE, whose entities could nest without end. It is above every limit. */
inline constexpr int unboundedXmlDepth = std::numeric_limits<int>::max();

/** How deeply the elements of a UTF-8 document, bare or in a state envelope, nest: 2 for a preset.
    Of a malformed one, how deeply they nest up to the fault; it does not vouch for the document. */
int xmlNestingDepth (const void* bytes, size_t length);

/** Parses a document in UTF-8, or in UTF-16 with a byte order mark. */
std::unique_ptr<juce::XmlElement> parseGuardedXml (const void* bytes, size_t length);

/** Parses a document in the framework's state envelope: "VC2!", a 32-bit length, UTF-8 text. */
std::unique_ptr<juce::XmlElement> parseGuardedXmlEnvelope (const void* bytes, size_t length);

/** The same for files. One that is not a regular file, or is larger than maxXmlFileBytes, is unreadable. */
std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file);
std::unique_ptr<juce::XmlElement> readGuardedXmlEnvelopeFile (const juce::File& file);
