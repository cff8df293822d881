/*
 * Checks a store of string settings kept in one XML file: where the file lies, what a write does
 * to the values beside it, and what happens when the file cannot be read or written. Values go in
 * through writeGlobalSetting and come back through readGlobalSetting, a fresh PropertiesFile or
 * the file's raw text. What a process holds in memory, tooltipsEnabled and globalScopeStyle, is
 * checked apart from the file. Whatever would change or hang the test process, such as a size
 * limit, a blocking pipe or a value loaded once, happens in a child process that answers with its
 * exit code.
 */
#include "support/GlobalSettings.h"

#include "platform/Platform.h"
#include "tests/common/Testing.h"
#include "tests/support/ChildProcess.h"

#ifndef _WIN32
    #include <sys/resource.h>
    #include <sys/stat.h>
#endif

namespace
{
// A failed read gives a marker text, so it shows up as a mismatch wherever a known text is
// expected.
juce::String contentsOf (const juce::File& file)
{
    juce::MemoryBlock block;
    return platform::readRegularFile (file, 1 << 25, block) ? block.toString() : "<unreadable>";
}

// Makes a new object for each call because PropertiesFile loads the file when it is constructed;
// one kept from earlier would not see a later writeGlobalSetting.
std::unique_ptr<juce::PropertiesFile> frameworkSettings()
{
    return std::make_unique<juce::PropertiesFile> (getGlobalSettingsFile(), makeGlobalSettingsOptions());
}
} // namespace

TEST (GlobalSettings, OptionsAndPlace)
{
    const auto options = makeGlobalSettingsOptions();
    EXPECT_EQ (options.applicationName, "Q394 Halvern_Globals");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.folderName, "Vantrel/Q394 Halvern/Settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.doNotSave);
    EXPECT_EQ (options.millisecondsBeforeSaving, 200);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);

    EXPECT_EQ (getGlobalSettingsFile(), platform::userApplicationDataFolder().getChildFile (
                                            "Vantrel/Q394 Halvern/Settings/Q394 Halvern_Globals.settings"));
}

TEST (GlobalSettings, ValuesAreStoredBesideTheOthers)
{
    // Holds only while the key has never been stored, so the test relies on starting without
    // settings from an earlier run.
    EXPECT_EQ (readGlobalSetting ("tooltip_on"), std::nullopt);
    ASSERT_TRUE (writeGlobalSetting ("tooltip_on", "1"));
    // The line break, ampersand and quotes all need escaping in XML, so this value shows that the
    // text survives the round trip unchanged.
    ASSERT_TRUE (writeGlobalSetting ("favourites", "Pads/Warm.Q394Preset\nCold & \"quoted\".Q394Preset"));
    ASSERT_TRUE (writeGlobalSetting ("tooltip_on", "0"));

    EXPECT_EQ (readGlobalSetting ("tooltip_on"), "0");
    EXPECT_EQ (readGlobalSetting ("favourites"), "Pads/Warm.Q394Preset\nCold & \"quoted\".Q394Preset");
    EXPECT_EQ (readGlobalSetting ("TOOLTIP_ON"), std::nullopt) << "keys are case-sensitive";

    const auto before = platform::modificationTime (getGlobalSettingsFile());
    // Without the pause, a needless rewrite could land on the same time stamp as the write before
    // it and go unnoticed.
    juce::Thread::sleep (5);
    ASSERT_TRUE (writeGlobalSetting ("tooltip_on", "0"));
    EXPECT_EQ (platform::modificationTime (getGlobalSettingsFile()), before) << "an unchanged value is not written";
}

TEST (GlobalSettings, TheFrameworksSettingsFileReadsOursAndWeReadItsFile)
{
    ASSERT_TRUE (writeGlobalSetting ("favourites", "A.Q394Preset\nB.Q394Preset"));
    ASSERT_TRUE (writeGlobalSetting ("scope_style", "0"));
    EXPECT_EQ (frameworkSettings()->getValue ("favourites"), "A.Q394Preset\nB.Q394Preset");
    EXPECT_EQ (frameworkSettings()->getIntValue ("scope_style"), 0);

    {
        const auto settings = frameworkSettings();
        settings->setValue ("tooltip_on", 1);
        settings->setValue ("other", "<tree a=\"1\"/>"); // stored as a child element
        ASSERT_TRUE (settings->saveIfNeeded());
    }

    EXPECT_EQ (readGlobalSetting ("tooltip_on"), "1");
    EXPECT_EQ (readGlobalSetting ("favourites"), "A.Q394Preset\nB.Q394Preset");
    EXPECT_EQ (readGlobalSetting ("other"), "<tree a=\"1\"/>");

    // Replacing a value held as a child element has to remove that element too: PropertiesFile
    // prefers a child to the val attribute when it loads, so a leftover would bring the old tree
    // back.
    ASSERT_TRUE (writeGlobalSetting ("other", "plain"));
    EXPECT_EQ (readGlobalSetting ("other"), "plain");
    EXPECT_EQ (frameworkSettings()->getValue ("other"), "plain");
}

TEST (GlobalSettings, AFileThatCannotBeReadIsNeverWrittenOver)
{
    const auto file = getGlobalSettingsFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // With the root this makes 71 open levels, none of them closed.
    juce::String deep;
    for (int i = 0; i < 70; ++i)
        deep << "<VALUE name=\"favourites\" val=\"x\">";

    const std::vector<std::pair<const char*, juce::String>> cases {
        { "nested too deeply", "<PROPERTIES>" + deep },
        { "a doctype",
          "<!DOCTYPE a [<!ENTITY e \"x&e;\">]><PROPERTIES><VALUE name=\"tooltip_on\" val=\"&e;\"/></PROPERTIES>" },
        { "cut short", "<PROPERTIES><VALUE name=\"favourites\" val=\"A.Q394Preset\"/>" },
        { "another root", "<OTHER><VALUE name=\"tooltip_on\" val=\"1\"/></OTHER>" },
    };

    for (const auto& [what, text] : cases)
    {
        // Starting afresh from a file that cannot be parsed would lose what it still holds, such
        // as the favourites in the one cut short. So the read finds nothing, the write fails, and
        // the text stays as it was.
        ASSERT_TRUE (file.replaceWithText (text));
        EXPECT_EQ (readGlobalSetting ("tooltip_on"), std::nullopt) << what;
        EXPECT_FALSE (writeGlobalSetting ("tooltip_on", "1")) << what;
        EXPECT_EQ (contentsOf (file), text) << what;
    }

#ifndef _WIN32
    // Windows has no named pipe among files.
    ASSERT_TRUE (file.deleteFile());
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0666), 0);
    // Opening a pipe that has no writer can block for ever. The alarm is set in the child so that
    // a hang ends only the child; runInChild then returns minus SIGALRM, which is -14 on Linux,
    // instead of 0.
    EXPECT_EQ (test::runInChild (
                   [&]
                   {
                       alarm (10);
                       return ! readGlobalSetting ("tooltip_on") && ! writeGlobalSetting ("tooltip_on", "1") ? 0 : 1;
                   }),
               0)
        << "a pipe in its place neither hangs nor is replaced";
#endif
}

TEST (GlobalSettings, AFailedWriteKeepsTheOldContents)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on the size of a file a process may write (RLIMIT_FSIZE)";
#else
    ASSERT_TRUE (writeGlobalSetting ("tooltip_on", "1"));
    ASSERT_TRUE (writeGlobalSetting ("favourites", "A.Q394Preset"));
    const auto before = contentsOf (getGlobalSettingsFile());

    // The limit holds for a whole process, and without privileges a lowered hard limit cannot be
    // raised again, so it is set in a child.
    const auto result = test::runInChild (
        [&]
        {
            // By default this signal ends a process that writes past the limit; ignored, it lets
            // the write fail with an error that the code under test can report.
            signal (SIGXFSZ, SIG_IGN);
            const rlimit limit { 1024, 1024 };
            setrlimit (RLIMIT_FSIZE, &limit);
            // The value alone is 500 times 16 bytes, 8000 in all, well past the limit of 1024. The
            // child returns 0 when the write reports failure.
            return writeGlobalSetting ("favourites", juce::String::repeatedString ("Long.Q394Preset\n", 500)) ? 1 : 0;
        });

    EXPECT_EQ (result, 0);
    EXPECT_EQ (contentsOf (getGlobalSettingsFile()), before);
    // Only the settings file itself may remain: a failed write must not leave a partial file
    // beside it.
    EXPECT_EQ (getGlobalSettingsFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
#endif
}

TEST (GlobalSettings, EachSettingIsReadOncePerProcessAndCleaned)
{
    // Run again as a new process of this program, with its own empty folders, the test takes one case: the values
    // to write first ("-" for none) and what the process then holds, or the toggle.
    const auto role = juce::SystemStats::getEnvironmentVariable ("HALVERN_SETTINGS_CASE", {});

    if (role == "toggle")
    {
        // Stores "off" and loads it first, so that the toggle starts from a known value and must
        // return true.
        writeGlobalSetting (settingKey::tooltipOn, "0");
        readGlobalTooltipOn();
        EXPECT_TRUE (toggleGlobalTooltips());
        rememberGlobalScopeStyle (1);
        rememberGlobalScopeStyle (0);
        EXPECT_EQ (readGlobalSetting (settingKey::tooltipOn), "1");
        EXPECT_EQ (globalScopeStyle.load(), 0);
        EXPECT_EQ (readGlobalSetting (settingKey::scopeStyle), "0");
        return;
    }

    if (role.isNotEmpty())
    {
        const auto values = juce::StringArray::fromTokens (role, " ", "");
        ASSERT_EQ (values.size(), 3);

        if (values[0] != "-")
            writeGlobalSetting (settingKey::tooltipOn, values[0]);

        if (values[1] != "-")
            writeGlobalSetting (settingKey::scopeStyle, values[1]);

        readGlobalTooltipOn();
        readGlobalScopeStyle();

        // Later changes to the file reach no one in this process.
        writeGlobalSetting (settingKey::tooltipOn, "1");
        writeGlobalSetting (settingKey::scopeStyle, "0");
        readGlobalTooltipOn();
        readGlobalScopeStyle();
        // Both values are packed into one number, tooltips as tens and scope style as units. In
        // the case "- - 2" a second read of the file would have given 10 here.
        EXPECT_EQ (juce::String (tooltipsEnabled.load() * 10 + globalScopeStyle.load()), values[2]);
        return;
    }

    // The settings are loaded once per process, so cases sharing a process would all see the
    // values of the first.
    const auto inFreshProcess = [] (const std::string& values)
    { return test::runThisTestInNewProcess ({ "HALVERN_SETTINGS_CASE=" + values }); };

    EXPECT_EQ (inFreshProcess ("- - 2"), 0) << "no file: help off, line view";
    // Tooltips stored as 7 count as off, and scope style 1 is turned into 2: 0 * 10 + 2 gives 2.
    EXPECT_EQ (inFreshProcess ("7 1 2"), 0);
    EXPECT_EQ (inFreshProcess ("1 0 10"), 0);
    EXPECT_EQ (inFreshProcess ("0 2 2"), 0);
    EXPECT_EQ (inFreshProcess ("yes x 0"), 0) << "text that is no number reads as 0";
    EXPECT_EQ (inFreshProcess ("toggle"), 0);
}
