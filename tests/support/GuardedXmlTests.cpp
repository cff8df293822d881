/*
 * Checks a guard in front of the framework's XML parser, which measures how deeply a text nests
 * and refuses what is too deep or malformed before it can exhaust the stack. The same inputs go
 * through each way in: bare text, the binary envelope of plug-in states, and files of either kind.
 * Small helpers build the inputs, and hostile ones are tried on a thread with little stack, so
 * that a missed case would show as an overflow. The other half of the tests keeps the guard from
 * being too strict: real states must pass and give the same tree as the framework's own reader.
 */
#include "support/GuardedXml.h"

#include "tests/common/Testing.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestProcessor.h"

#ifndef _WIN32
    #include <sys/stat.h>
#endif

namespace
{
// Adds whole pieces only, so the result may fall short of `bytes`: 10-byte pieces in 64512 bytes
// give 6451 pieces and 64510 bytes. An empty piece would never end the loop.
std::string repeated (std::string_view piece, size_t bytes)
{
    std::string text;

    while (text.size() + piece.size() <= bytes)
        text += piece;

    return text;
}

std::string nested (int depth, std::string_view name = "e")
{
    std::string text;

    for (int i = 0; i < depth; ++i)
        text += "<" + std::string (name) + ">";

    for (int i = 0; i < depth; ++i)
        text += "</" + std::string (name) + ">";

    return text;
}

// Wraps text as AudioProcessor::copyXmlToBinary does: four bytes of magic, the length as a
// little-endian 32-bit number, the text, and a zero byte. That is nine bytes more than the text.
juce::MemoryBlock envelopeOf (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.write ("VC2!", 4);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return block;
}

// Measures bare text; the tests also pass whole envelopes to xmlNestingDepth, which takes both.
int depthOf (const std::string& text)
{
    return xmlNestingDepth (text.data(), text.size());
}

std::unique_ptr<juce::XmlElement> parse (const std::string& text)
{
    return parseGuardedXml (text.data(), text.size());
}

/** Runs `work` on a thread with the stack of a small host thread, where the framework's parser would overflow. */
void onSmallStack (const std::function<void()>& work)
{
    // The stack size is given in bytes, here 1 MiB. The caller waits for the thread to end, so
    // `work` may capture the caller's locals by reference.
    struct Small final : juce::Thread
    {
        explicit Small (const std::function<void()>& job) : juce::Thread ("small stack", 1 << 20), task (job) {}
        void run() override { task(); }
        std::function<void()> task;
    } thread (work);

    thread.startThread();
    ASSERT_TRUE (thread.waitForThreadToExit (60'000));
}

// The entity contains a reference to itself, so expanding it would never end, though the text is
// only 43 bytes long.
const std::string entityBomb = R"(<!DOCTYPE a [<!ENTITY e "x&e;">]><a>&e;</a>)";
} // namespace

TEST (GuardedXml, HostileNestingIsRefusedOnASmallStack)
{
    const auto underscores = repeated ("<_>", 63 * 1024);
    const auto slashInAttribute = repeated (R"(<a b="/>">)", 63 * 1024);
    ASSERT_EQ (entityBomb.size(), 43u);

    // One construct of this kind once took a host down whichever way it came in.
    for (const auto& [what, text] :
         std::vector<std::pair<const char*, std::string>> { { "nested <_>", underscores },
                                                            { "/> inside attributes", slashInAttribute },
                                                            { "entity bomb", entityBomb } })
    {
        const auto blob = envelopeOf (text);
        // The description serves as the file name once the characters that paths cannot take are
        // gone: "nested <_>" becomes "nested".
        const auto file = test::scratchFolder().getChildFile (juce::String (what).removeCharacters (" <>/_"));
        ASSERT_TRUE (file.replaceWithData (blob.getData(), blob.getSize()));

        onSmallStack (
            [&]
            {
                // The depth must exceed the limit both inside the envelope and as bare text, since
                // the parsing functions for each are tried below.
                EXPECT_GT (xmlNestingDepth (blob.getData(), blob.getSize()), maxXmlNestingDepth) << what;
                EXPECT_GT (depthOf (text), maxXmlNestingDepth) << what;
                EXPECT_EQ (parseGuardedXmlEnvelope (blob.getData(), blob.getSize()), nullptr) << what;
                EXPECT_EQ (parse (text), nullptr) << what;
                EXPECT_EQ (readGuardedXmlEnvelopeFile (file), nullptr) << what;
            });
    }

    // 64512 bytes hold 21504 tags of 3 bytes, each one level deeper. In the next line the />
    // stands inside quotes and closes nothing, so each of the 6451 tags counts as open. A
    // self-referring entity has no finite depth and gets a value of its own, above the limit.
    EXPECT_EQ (depthOf (underscores), 21'504);
    EXPECT_EQ (depthOf (slashInAttribute), 6'451);
    EXPECT_EQ (depthOf (entityBomb), unboundedXmlDepth);
}

TEST (GuardedXml, RealNestingUpTo64Passes)
{
    // The names cover characters that XML allows but a scan for letters alone would miss.
    for (const auto* name : { "e", "_", "a-b.c:d" })
    {
        const auto deepest = nested (64, name);
        EXPECT_EQ (depthOf (deepest), 64) << name;
        ASSERT_NE (parse (deepest), nullptr) << name;

        const auto blob = envelopeOf (deepest);
        EXPECT_NE (parseGuardedXmlEnvelope (blob.getData(), blob.getSize()), nullptr) << name;

        // One level more than the deepest that passes, which pins the limit from both sides.
        const auto tooDeep = nested (65, name);
        EXPECT_EQ (depthOf (tooDeep), 65) << name;
        EXPECT_EQ (parse (tooDeep), nullptr) << name;
    }
}

TEST (GuardedXml, DepthCountsRealElementsOnly)
{
    // Tags inside attributes, comments and CDATA are text and add nothing. Siblings do not add up
    // either: in the third case a is level 1, each b is level 2, and only c reaches 3.
    const std::vector<std::pair<std::string, int>> cases {
        { R"(<?xml version="1.0"?> <Q394 fmt="1"><PARAM id="a" value="1"/><EXTRA id="b" value="/>"/></Q394>)", 2 },
        { R"(<a b="<c><d><e>"><!-- <x><y><z> --><![CDATA[<p><q><r>]]>text &lt;s&gt;</a>)", 1 },
        { R"(<a><b/><b/><b><c/></b></a>)", 3 },
        { R"(<a b='</a>'><c d="/>"/></a>)", 2 },
        { "<a/>", 1 },
        { "", 0 },
    };

    for (const auto& [text, depth] : cases)
    {
        EXPECT_EQ (depthOf (text), depth) << text;
        // Empty text has depth 0 but is no document, so a minimal element is parsed in its place.
        EXPECT_NE (parse (text.empty() ? "<a/>" : text), nullptr) << text;
    }
}

TEST (GuardedXml, WhatTheFrameworkWouldMisreadIsRefused)
{
    // The bytes c0 bc are a two-byte form of "<" that strict UTF-8 forbids; a lenient decoder
    // would see a tag where a byte scan sees none. The literal is split after them because the b
    // that follows would otherwise be read as another hex digit.
    const std::vector<std::pair<const char*, std::string>> cases {
        { "a doctype after the declaration", "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"/etc/passwd\"><a/>" },
        { "an unknown entity", "<a>&e;</a>" },
        { "an entity without its end", "<a b=\"&amp\"/>" },
        { "an over-long <", "<a>\xc0\xbc"
                            "b></a>" },
        { "a stray byte", "<a>\xff</a>" },
        { "a processing instruction inside", "<a><?x y?>text</a>" },
        { "an unquoted attribute", "<a b=c><a b=c></a></a>" },
        { "a gap before the name", "< a></a>" },
        { "no end", "<a><b></b>" },
        { "text only", "hello" },
        { "a comment inside a tag", "<a <!-- x --> b=\"1\"/>" },
    };

    for (const auto& [what, text] : cases)
        EXPECT_EQ (parse (text), nullptr) << what;
}

TEST (GuardedXml, EveryBlobThisSystemWritesPasses)
{
    test::TestProcessor processor;
    // A ValueTree is a handle to shared data, so properties set on this copy reach the processor's
    // own state and end up in the blob.
    auto state = processor.parameters.state;
    // Mixes markup characters, control characters, a right-to-left override and a character beyond
    // 16 bits, which needs a surrogate pair in the UTF-16 pass below.
    state.setProperty ("q394_loadedname",
                       juce::String::fromUTF8 ("Warm \"pad\" & <air> \xe2\x80\xae\t\n\r\xf0\x9f\x8e\x9b \xc3\x86"),
                       nullptr);
    state.setProperty ("q394_loadedpath", "Pads/Warm.Q394Preset", nullptr);
    state.setProperty ("negWarn", 95.0, nullptr);
    processor.parameters.getParameter ("vt_q394_drive_s")->setValueNotifyingHost (0.3f);

    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    // Nine bytes are what the envelope takes without any text.
    ASSERT_GT (blob.getSize(), 9u);

    const auto original = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    ASSERT_NE (original, nullptr);
    EXPECT_EQ (xmlNestingDepth (blob.getData(), blob.getSize()), 2);

    const auto guarded = parseGuardedXmlEnvelope (blob.getData(), blob.getSize());
    ASSERT_NE (guarded, nullptr);
    // The framework's own reading is the reference; false means that the order of attributes has
    // to match as well.
    EXPECT_TRUE (guarded->isEquivalentTo (original.get(), false));
    EXPECT_EQ (guarded->getStringAttribute ("q394_loadedname"), state["q394_loadedname"].toString());

    // The framework's multi-line text format, as settings and mapping files have it.
    const auto document = original->toString();
    const auto file = test::scratchFolder().getChildFile ("state.xml");
    // The null keeps the line endings as they are; by default they would be rewritten.
    ASSERT_TRUE (file.replaceWithText (document, false, false, nullptr));
    const auto fromFile = readGuardedXmlFile (file);
    ASSERT_NE (fromFile, nullptr);
    EXPECT_TRUE (fromFile->isEquivalentTo (original.get(), false));

    const auto utf16 = document.toUTF16();
    const auto utf16Bytes = juce::CharPointer_UTF16::getBytesRequiredFor (document.getCharPointer());
    // These two bytes are the mark for little-endian UTF-16; without a mark the bytes would have
    // to be taken for another encoding.
    juce::MemoryBlock withMark ("\xff\xfe", 2);
    withMark.append (utf16.getAddress(), utf16Bytes);
    const auto fromUtf16 = parseGuardedXml (withMark.getData(), withMark.getSize());
    ASSERT_NE (fromUtf16, nullptr);
    EXPECT_TRUE (fromUtf16->isEquivalentTo (original.get(), false));
}

TEST (GuardedXml, OnlyRegularFilesOfSensibleSizeAreRead)
{
    const auto folder = test::scratchFolder();
#ifndef _WIN32
    // Windows has neither a named pipe among files nor /dev/zero.
    const auto pipe = folder.getChildFile ("pipe.xml");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0666), 0);

    // A read that waits on the pipe is ended by the alarm in the child, and the result is then not
    // 0.
    EXPECT_EQ (test::runInChild (
                   [&]
                   {
                       alarm (10);
                       return readGuardedXmlFile (pipe) == nullptr && readGuardedXmlEnvelopeFile (pipe) == nullptr ? 0
                                                                                                                   : 1;
                   }),
               0);

    // This device never reaches an end, so it has to be refused for what it is and not after
    // reading it all.
    EXPECT_EQ (readGuardedXmlFile (juce::File ("/dev/zero")), nullptr);
#endif
    EXPECT_EQ (readGuardedXmlFile (folder), nullptr);
    EXPECT_EQ (readGuardedXmlFile (folder.getChildFile ("missing.xml")), nullptr);

    // Exactly at the limit is still read; one byte more is not.
    std::string largest = "<a>";
    // Leaves room for the four bytes of the closing tag, so the file comes to exactly
    // maxXmlFileBytes.
    largest.resize ((size_t) maxXmlFileBytes - 4, ' ');
    largest += "</a>";
    const auto atLimit = folder.getChildFile ("largest.xml");
    ASSERT_TRUE (atLimit.replaceWithData (largest.data(), largest.size()));
    EXPECT_NE (readGuardedXmlFile (atLimit), nullptr);

    // A space after the opening tag keeps the XML well formed, so only the size can be the reason
    // for the refusal.
    largest.insert (3, " ");
    ASSERT_TRUE (atLimit.replaceWithData (largest.data(), largest.size()));
    EXPECT_EQ (readGuardedXmlFile (atLimit), nullptr);
}
