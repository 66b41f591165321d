/*
 * Checks the editor's embedded artwork. Each image must be embedded, decode at the width and
 * height of its table entry and hold at least one pixel that is not fully transparent. Two gets of
 * the same image must share pixel storage. A run of the generator tool into a temporary folder
 * must produce PNGs that match the committed ones pixel for pixel. Next to each other, no two
 * frames of a strip may match. Small helpers compare regions pixel by pixel and look for visible
 * pixels, and two sheet builders draw pictures that the last test saves as screenshots for a
 * person to inspect.
 */
#include "EditorTestSupport.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

// The artwork: every picture the editor names is embedded at its size, the
// committed files are what the generator draws today, and every frame of a
// strip shows something different (a knob that skips a frame looks stuck).

namespace
{
    // Format detection is left to JUCE; an unreadable file gives an invalid image, which the
    // caller checks with isValid before comparing.
    juce::Image decodeFile (const juce::File& file)
    {
        return juce::ImageFileFormat::loadFrom (file);
    }

    // Only ra's size is walked, so rb must be at least as large and both rectangles must lie
    // inside their images. An empty ra gives true. Passing one image twice with two rectangles
    // compares two frames of the same strip.
    bool sameImage (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> ra, juce::Rectangle<int> rb)
    {
        for (int y = 0; y < ra.getHeight(); ++y)
            for (int x = 0; x < ra.getWidth(); ++x)
                if (a.getPixelAt (ra.getX() + x, ra.getY() + y) != b.getPixelAt (rb.getX() + x, rb.getY() + y))
                    return false;

        return true;
    }

    // Any alpha above zero counts as ink; an empty rectangle has no pixels and gives false.
    bool hasInk (const juce::Image& image, juce::Rectangle<int> r)
    {
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    return true;

        return false;
    }

    /** The pictures on a checkered ground, each scaled up and captioned, for a person to look at. */
    juce::Image contactSheet (int first, int last)
    {
        // Each cell is at least 340 px wide, and the sheet is allocated 3200 px tall, which also
        // caps the returned height.
        const int width = 1500, cell = 340;
        juce::Image sheet (juce::Image::ARGB, width, 3200, true);
        juce::Graphics g (sheet);
        g.fillCheckerBoard (sheet.getBounds().toFloat(), 8.0f, 8.0f, juce::Colour (0xff5a5a5a), juce::Colour (0xff666666));

        int x = 10, y = 10, rowHeight = 0;

        for (int i = first; i <= last; ++i)
        {
            const auto image = EditorArt::get ((EditorArt::Id) i);
            // The scale is the smallest of 3, 680 divided by the width and 260 divided by the
            // height. A 100×50 image gets min (3, 6.8, 5.2) = 3 and is drawn at 300×150, in a cell
            // max (340, 300) = 340 wide and 150 + 20 = 170 tall.
            const float scale = juce::jmin (3.0f, (float) (cell * 2) / (float) image.getWidth(), 260.0f / (float) image.getHeight());
            const int w = juce::jmax (cell, (int) ((float) image.getWidth() * scale)), h = (int) ((float) image.getHeight() * scale) + 20;

            // A cell that would cross the right edge starts a new row below the tallest cell of
            // the current one.
            if (x + w > width)
            {
                x = 10;
                y += rowHeight + 12;
                rowHeight = 0;
            }

            // The picture sits 18 px below the caption, which is drawn in the top 16 px of the
            // cell.
            g.drawImage (image, juce::Rectangle<float> ((float) x, (float) y + 18.0f, (float) image.getWidth() * scale, (float) image.getHeight() * scale));
            g.setColour (juce::Colours::white);
            g.setFont (EditorFonts::arial (12.0f));
            g.drawText (EditorArt::fileName ((EditorArt::Id) i), x, y, w, 16, juce::Justification::left);
            x += w + 12;
            rowHeight = juce::jmax (rowHeight, h);
        }

        // Clipped to the rows actually used plus a 20 px margin, never past the 3200 px allocated.
        return sheet.getClippedImage ({ 0, 0, width, juce::jmin (3200, y + rowHeight + 20) });
    }

    /** Every frame of the knob and wheel strips side by side, twice their size. */
    juce::Image stripSheet()
    {
        juce::Image sheet (juce::Image::ARGB, 1500, 1060, true);
        juce::Graphics g (sheet);
        g.fillAll (juce::Colour (0xff1a1b1e));

        const auto knobs = EditorArt::get (EditorArt::knobStrip);
        // Thirteen knob frames per row at a 114 px pitch, each 56×55 source frame drawn at
        // 112×110. Frame positions come from knobFrameX rather than a fixed step.
        for (int f = 0; f < EditorArt::numKnobFrames; ++f)
            g.drawImage (knobs, 10 + (f % 13) * 114, 10 + (f / 13) * 114, 112, 110, EditorArt::knobFrameX (f), 0, 56, 55);

        const auto globals = EditorArt::get (EditorArt::globalKnobStrip);
        // Nineteen global-knob frames per row at a 78 px pitch, taken at multiples of
        // globalKnobFrameStep.
        for (int f = 0; f < EditorArt::numGlobalKnobFrames; ++f)
            g.drawImage (globals, 10 + (f % 19) * 78, 590 + (f / 19) * 60, 56, 56, f * EditorArt::globalKnobFrameStep, 0, 56, 56);

        const auto wheels = EditorArt::get (EditorArt::wheelStrip);
        // Wheel frames sit in one row 42 px apart, and each 54×200 source area is drawn into
        // 40×150.
        for (int f = 0; f < EditorArt::numWheelFrames; ++f)
            g.drawImage (wheels, 10 + f * 42, 790, 40, 150, f * EditorArt::wheelFrameStep, 0, 54, 200);

        return sheet;
    }
}

TEST (EditorArtwork, EveryPictureIsEmbeddedAtItsSize)
{
    // SCOPED_TRACE puts the file name on any failure; a failed ASSERT_TRUE ends the whole test
    // rather than skipping to the next image.
    for (int i = 0; i < EditorArt::numImages; ++i)
    {
        const auto id = (EditorArt::Id) i;
        SCOPED_TRACE (EditorArt::fileName (id).toStdString());
        ASSERT_TRUE (EditorArt::isEmbedded (id));

        const auto image = EditorArt::get (id);
        EXPECT_EQ (image.getWidth(), EditorArt::entry (id).width);
        EXPECT_EQ (image.getHeight(), EditorArt::entry (id).height);
        EXPECT_TRUE (hasInk (image, image.getBounds()));
    }
}

TEST (EditorArtwork, IsDecodedOnceAndShared)
{
    const auto first = EditorArt::get (EditorArt::knobStrip);
    const auto second = EditorArt::get (EditorArt::knobStrip);
    // Equal pixel-data pointers mean both calls return the same decoded image, not two decodes.
    EXPECT_EQ (first.getPixelData(), second.getPixelData());
}

TEST (EditorArtwork, CommittedFilesAreWhatTheGeneratorDraws)
{
    // The tool's location comes from a build-time macro; the test stops if the file isn't there.
    const juce::File tool (juce::String (TONVEX_TOOLS_DIR) + "/make_artwork");
    ASSERT_TRUE (tool.existsAsFile());

    // The temporary file supplies only a unique path, which the tool receives as its output
    // folder.
    juce::TemporaryFile folder;
    juce::ChildProcess run;
    ASSERT_TRUE (run.start (juce::StringArray { tool.getFullPathName(), folder.getFile().getFullPathName() }));
    // Waits at most 60 s; anything but exit code 0 stops the test.
    run.waitForProcessToFinish (60000);
    ASSERT_EQ (run.getExitCode(), 0u);

    const auto committed = juce::File (TONVEX_SOURCE_DIR).getChildFile ("editor/images");
    juce::Array<juce::File> written;
    folder.getFile().findChildFiles (written, juce::File::findFiles, false, "*.png");
    // Only top-level PNGs are counted, so extra or missing files show up here before the per-image
    // comparison.
    EXPECT_EQ (written.size(), EditorArt::numImages);

    for (int i = 0; i < EditorArt::numImages; ++i)
    {
        const auto name = EditorArt::fileName ((EditorArt::Id) i);
        SCOPED_TRACE (name.toStdString());
        const auto fresh = decodeFile (folder.getFile().getChildFile (name));
        const auto kept = decodeFile (committed.getChildFile (name));
        ASSERT_TRUE (fresh.isValid() && kept.isValid());
        // Equal bounds are asserted first so that sameImage never reads outside either image.
        ASSERT_EQ (fresh.getBounds(), kept.getBounds());
        EXPECT_TRUE (sameImage (fresh, kept, fresh.getBounds(), kept.getBounds()));
    }

    folder.getFile().deleteRecursively();
}

TEST (EditorArtwork, EveryStripFrameDiffersFromItsNeighbour)
{
    // x gives a frame's left edge from its index; w and h are the frame size that is checked.
    struct Strip { EditorArt::Id id; int frames; std::function<int (int)> x; int w, h; };

    const Strip strips[] = {
        { EditorArt::knobStrip, EditorArt::numKnobFrames, [] (int f) { return EditorArt::knobFrameX (f); }, 56, 55 },
        { EditorArt::globalKnobStrip, EditorArt::numGlobalKnobFrames, [] (int f) { return f * EditorArt::globalKnobFrameStep; }, 56, 56 },
        { EditorArt::wheelStrip, EditorArt::numWheelFrames, [] (int f) { return f * EditorArt::wheelFrameStep; }, 52, 200 }
    };

    for (const auto& strip : strips)
    {
        const auto image = EditorArt::get (strip.id);
        SCOPED_TRACE (EditorArt::fileName (strip.id).toStdString());

        for (int f = 0; f < strip.frames; ++f)
        {
            const juce::Rectangle<int> frame (strip.x (f), 0, strip.w, strip.h);
            // A frame reaching past the image ends the test, since hasInk and sameImage would read
            // out of bounds.
            ASSERT_TRUE (image.getBounds().contains (frame)) << "frame " << f;
            EXPECT_TRUE (hasInk (image, frame)) << "frame " << f;

            if (f > 0)
                EXPECT_FALSE (sameImage (image, image, frame, { strip.x (f - 1), 0, strip.w, strip.h })) << "frame " << f;
        }
    }
}

TEST (EditorArtwork, ContactSheetForReview)
{
    // The images are split at aboutBanner: the first sheet runs up to and including it, the second
    // covers the rest.
    EXPECT_TRUE (EditorTest::saveScreenshot (contactSheet (0, EditorArt::aboutBanner), "artwork-1"));
    EXPECT_TRUE (EditorTest::saveScreenshot (contactSheet (EditorArt::aboutBanner + 1, EditorArt::numImages - 1), "artwork-2"));
    EXPECT_TRUE (EditorTest::saveScreenshot (stripSheet(), "artwork-strips"));
}
