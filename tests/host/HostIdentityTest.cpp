// The built VST3 bundle, seen the way hosts see it: through the raw VST3 factory,
// through JUCE's VST3 hosting, and through a third-party host's scanner.

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <dlfcn.h>

namespace
{
    // The bundle's path comes from the build through TONVEX_VST3_BUNDLE.
    const juce::File bundle { TONVEX_VST3_BUNDLE };

    juce::File moduleBinary()
    {
        // Uses the Linux bundle layout, Contents/x86_64-linux/<bundle name>.so, so the module can
        // be opened directly with dlopen and the host layer is bypassed.
        return bundle.getChildFile ("Contents/x86_64-linux")
                     .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    }

    // Turns the 16 ID bytes into 32 uppercase hex digits, with each byte padded to two (0x5
    // becomes "05"), so they compare against the expected strings as text.
    juce::String hexOf (const Steinberg::TUID id)
    {
        // On Linux the class ID bytes are stored in plain order (no COM swapping).
        juce::String s;
        for (int i = 0; i < 16; ++i)
            s << juce::String::toHexString ((juce::uint8) id[i]).paddedLeft ('0', 2).toUpperCase();
        return s;
    }

    // Loads the module the way the VST3 Linux convention asks: dlopen, then ModuleEntry, then
    // GetPluginFactory. The destructor undoes these in reverse. If any step fails, the remaining
    // members stay null or false.
    struct LoadedModule
    {
        LoadedModule()
        {
            // RTLD_NOW makes an unresolved symbol fail here at load time rather than later.
            // RTLD_LOCAL keeps the module's symbols out of the global namespace.
            handle = dlopen (moduleBinary().getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);

            if (handle == nullptr)
                return;

            using EntryProc = bool (*) (void*);
            if (auto entry = (EntryProc) dlsym (handle, "ModuleEntry"))
                entered = entry (handle);

            using FactoryProc = Steinberg::IPluginFactory* (*)();
            if (auto getFactory = (FactoryProc) dlsym (handle, "GetPluginFactory"))
                factory = getFactory();
        }

        ~LoadedModule()
        {
            // The factory is released before ModuleExit and dlclose, because its code lives in the
            // library that is about to be unloaded.
            if (factory != nullptr)
                factory->release();

            using ExitProc = bool (*)();
            if (handle != nullptr)
            {
                // ModuleExit is called only if ModuleEntry ran and returned true.
                if (auto exitProc = (ExitProc) dlsym (handle, "ModuleExit"); entered && exitProc != nullptr)
                    exitProc();

                dlclose (handle);
            }
        }

        void* handle = nullptr;
        bool entered = false;
        Steinberg::IPluginFactory* factory = nullptr;
    };

    // Unlike HostBundle::loadPlugin, this fills in error text on failure and does not prepare the
    // instance. Tests that process audio call prepareToPlay themselves.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::String& error)
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());

        if (types.isEmpty())
        {
            error = "no plug-in found in the bundle";
            return {};
        }

        return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    }
}

//==============================================================================
TEST (HostIdentity, FactoryDeclaresBothClassesWithTheirIds)
{
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    LoadedModule module;
    // This is null when dlopen or either symbol lookup failed.
    ASSERT_NE (module.factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (module.factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Halverdine");

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // IPluginFactory2 is needed for PClassInfo2, which adds subcategories, version and SDK
    // version. queryInterface adds a reference, and it is released at the end of the test.
    ASSERT_EQ (module.factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2),
               Steinberg::kResultOk);

    struct Expected { const char* category; const char* cid; };
    // The order matters: the audio module class is expected at index 0 and the controller class at
    // index 1.
    const Expected expected[] = {
        { "Audio Module Class",         "56535450316D6470726F706865742031" },
        { "Component Controller Class", "56534550316D6470726F706865742031" },
    };

    ASSERT_EQ (factory2->countClasses(), 2);

    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (i, &info), Steinberg::kResultOk);
        SCOPED_TRACE (info.category);

        EXPECT_STREQ (info.category, expected[i].category);
        EXPECT_EQ (hexOf (info.cid), expected[i].cid);
        EXPECT_STREQ (info.name, "Prophet 12 Mdl Tonvex");
        EXPECT_STREQ (info.vendor, "Halverdine");
        EXPECT_STREQ (info.version, "2.7.0");
        EXPECT_STREQ (info.subCategories, "Instrument|Synth");
        EXPECT_STREQ (info.sdkVersion, "VST 3.7.2");
    }

    // Releases only the reference that queryInterface took. The module's own factory pointer is
    // released by LoadedModule's destructor.
    factory2->release();
}

TEST (HostIdentity, InstanceAnswersAsAnInstrument)
{
    juce::String error;
    auto plugin = createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;

    const auto desc = plugin->getPluginDescription();
    EXPECT_EQ (desc.name, "Prophet 12 Mdl Tonvex");
    EXPECT_EQ (desc.manufacturerName, "Halverdine");
    EXPECT_EQ (desc.version, "2.7.0");
    EXPECT_TRUE (desc.isInstrument);
    EXPECT_EQ (desc.numInputChannels, 1);
    EXPECT_EQ (desc.numOutputChannels, 2);

    EXPECT_EQ (plugin->getTotalNumInputChannels(), 1);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_EQ (plugin->getNumPrograms(), 99);
}

TEST (HostIdentity, OutputIsSilent)
{
    juce::String error;
    auto plugin = createInstance (error);
    ASSERT_NE (plugin, nullptr) << error;

    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    // Each block fills both channels with 0.5 and adds a note-on at sample 10. Any input leaking
    // into channel 1 would therefore show up as a nonzero magnitude.
    for (int block = 0; block < 4; ++block)
    {
        for (int ch = 0; ch < 2; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, 512);

        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        plugin->processBlock (audio, midi);

        // The one input channel passes through; the second output carries nothing.
        EXPECT_EQ (audio.getMagnitude (1, 0, 512), 0.0f);
    }

    // Matches the prepareToPlay call above.
    plugin->releaseResources();
}

TEST (HostIdentity, ThirdPartyScannerListsThePlugin)
{
    const juce::File scanner ("/usr/lib/ardour7/ardour-vst3-scanner");
    // The test is skipped rather than failed on machines without the scanner.
    if (! scanner.existsAsFile())
        GTEST_SKIP() << "no third-party VST3 scanner installed";

    // The scanner keeps a cache under $HOME: give it a private home.
    juce::TemporaryFile home;
    // TemporaryFile only picks an unused path, so the directory is created here. It is removed
    // once the scanner has finished.
    ASSERT_TRUE (home.getFile().createDirectory());

    juce::ChildProcess process;
    // env sets the library path and HOME for the scanner's process only, leaving the test's own
    // environment untouched.
    ASSERT_TRUE (process.start (juce::StringArray { "env",
                                                    "LD_LIBRARY_PATH=/usr/lib/ardour7",
                                                    "HOME=" + home.getFile().getFullPathName(),
                                                    scanner.getFullPathName(), "-f", "-v",
                                                    bundle.getFullPathName() }));
    // Reads the scanner's output until it closes. The wait that follows allows up to 60 seconds.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    home.getFile().deleteRecursively();

    // Cuts the cache XML, both tags included, out of any log text around it. If the opening tag is
    // missing the slice is empty, parseXML returns null, and the assertion prints the whole
    // output.
    const auto xmlText = output.fromFirstOccurrenceOf ("<VST3Cache", true, false)
                               .upToFirstOccurrenceOf ("</VST3Cache>", true, false);
    const auto xml = juce::parseXML (xmlText);
    ASSERT_NE (xml, nullptr) << output;

    const auto* info = xml->getChildByName ("VST3Info");
    ASSERT_NE (info, nullptr) << output;

    // The uid is the same as the audio module class ID above, and the channel counts match what
    // the instance reports to JUCE's hosting.
    const std::pair<const char*, const char*> expected[] = {
        { "uid", "56535450316D6470726F706865742031" },
        { "name", "Prophet 12 Mdl Tonvex" },
        { "vendor", "Halverdine" },
        { "category", "Instrument|Synth" },
        { "version", "2.7.0" },
        { "sdk-version", "VST 3.7.2" },
        { "n_inputs", "1" },
        { "n_outputs", "2" },
        { "n_midi_inputs", "1" },
        { "n_midi_outputs", "1" },
    };

    // A missing attribute reads as an empty string, so it fails with the attribute's name in the
    // message.
    for (const auto& [attribute, value] : expected)
        EXPECT_EQ (info->getStringAttribute (attribute), value) << attribute;
}
