/*
 * Maps each picture Id to a name and pixel size, finds its embedded PNG data when the build has
 * images, and hands out decoded or rescaled images through JUCE's ImageCache. The resource table
 * is resolved once on first use. get decodes through the cache keyed by data address, and
 * getScaled caches rescaled copies under a computed key. drawFitted chooses between a cached copy
 * and stretching at every paint.
 */
#include "EditorArt.h"

#if TONVEX_HAS_IMAGES
 #include "TonvexImages.h"
#endif

namespace EditorArt
{
namespace
{
    // Indexed by Id, so rows must stay in the enum's order and count. The sizes here go into the
    // file names and into the blank fallback images.
    const Entry entries[numImages] =
    {
        { "logo_wordmark",     275,  43 },
        { "logo_mark",         113,  56 },
        { "check_led_off",      15,  11 },
        { "check_led_on",       15,  11 },
        { "checkbox_off",       20,  11 },
        { "checkbox_on",        20,  11 },
        { "checkbox_pressed",   20,  11 },
        { "switch_led",         28,   9 },
        { "window_tools",       54,  30 },
        { "lcd_background",    240,  62 },
        { "zoom_grip",          50,  14 },
        { "page_scroller",     153,  16 },
        { "wheel_strip",      1888, 200 },
        { "rate_bar",          200,  18 },
        { "rate_arrows",       200,  18 },
        { "about_panel",       467, 300 },
        { "about_banner",      389, 162 },
        { "grid_row",          600,  46 },
        { "grid_thumb",         18,  31 },
        { "global_close",       30,  30 },
        { "global_knob_strip", 3304, 56 },
        { "lamp_strip",         40,  12 },
        { "menu_bar",          200,  18 },
        { "menu_arrow",         14,  18 },
        { "menu_frame",        113,  17 },
        { "global_menu_frame", 100,  17 },
        { "keyboard_grip",     100,  20 },
        { "wheel_frame",        81, 206 },
        { "white_key_up",       25, 152 },
        { "white_key_down",     25, 152 },
        { "black_key_up",       16, 100 },
        { "black_key_down",     16, 100 },
        { "velocity_frame",     27,  13 },
        { "mini_keyboard",     269,  18 },
        { "split_keyboard",    505,  34 },
        { "knob_ring_a",        80,  80 },
        { "knob_ring_b",        80,  80 },
        { "knob_ring_c",        80,  80 },
        { "knob_strip",       3655,  55 },
        { "envelope_back",     218,  73 },
        { "envelope_overlay",  210,  66 },
        { "shape_frame",        36,  21 },
        { "touch_slider",       36, 130 },
        { "touch_pad",          90,  90 }
    };

    struct Resource
    {
        // Null data marks a picture that is not embedded.
        const char* data = nullptr;
        int size = 0;
    };

    Resource findResource (const juce::String& file)
    {
       #if TONVEX_HAS_IMAGES
        // Linear search of the generated resource list by file name. A name that is not found
        // gives an empty Resource.
        for (int i = 0; i < TonvexImages::namedResourceListSize; ++i)
        {
            if (file == TonvexImages::originalFilenames[i])
            {
                Resource r;
                r.data = TonvexImages::getNamedResource (TonvexImages::namedResourceList[i], r.size);
                return r;
            }
        }
       #else
        // Without embedded images every lookup yields an empty Resource, so get returns blank
        // pictures.
        juce::ignoreUnused (file);
       #endif

        return {};
    }

    const Resource& resource (Id id)
    {
        // Looked up once per picture: the image cache is keyed by the data's address.
        static const auto table = []
        {
            std::array<Resource, numImages> all;

            // Built in Id order so that table[id] is that picture's resource.
            for (int i = 0; i < numImages; ++i)
                all[(size_t) i] = findResource (fileName ((Id) i));

            return all;
        }();

        return table[(size_t) id];
    }
}

const Entry& entry (Id id)
{
    // An out-of-range id is clamped; for example, numImages itself reads the last entry, touchPad.
    return entries[juce::jlimit (0, numImages - 1, (int) id)];
}

juce::String fileName (Id id)
{
    const auto& e = entry (id);
    // For example, logoMark gives "logo_mark_113x56.png", which is the name findResource looks up.
    return juce::String (e.name) + "_" + juce::String (e.width) + "x" + juce::String (e.height) + ".png";
}

bool isEmbedded (Id id)
{
    return resource (id).data != nullptr;
}

juce::Image get (Id id)
{
    const auto& r = resource (id);

    if (r.data != nullptr)
    {
        // The cache keys decoded images by the data's address, so repeated calls share one decoded
        // image.
        auto image = juce::ImageCache::getFromMemory (r.data, r.size);

        if (image.isValid())
            return image;
    }

    const auto& e = entry (id);
    // Reached when the picture is missing or fails to decode: a cleared, fully transparent ARGB
    // image of the listed size, so layouts keep their dimensions.
    return juce::Image (juce::Image::ARGB, e.width, e.height, true);
}

juce::Image getScaled (Id id, int width, int height, juce::Graphics::ResamplingQuality quality)
{
    // The key is built from the id, the target size and the quality, so a rescale of one picture
    // at one size and quality is looked up under one value.
    const auto key = (((((juce::int64) id * 8191 + width) * 8191) + height) * 4 + (int) quality) ^ 0x5ca1ed00000000LL;
    auto image = juce::ImageCache::getFromHashCode (key);

    // On a miss the full picture is rescaled and stored, and later calls with the same arguments
    // reuse it while the cache keeps it.
    if (image.isNull())
    {
        image = get (id).rescaled (width, height, quality);
        juce::ImageCache::addImageToCache (image, key);
    }

    return image;
}

void drawFitted (juce::Graphics& g, Id id, juce::Rectangle<float> area)
{
    const auto whole = area.toNearestInt();

    // Falls back to stretching at draw time when the area is empty, has fractional edges (e.g. x
    // 10.5), or the context scales to physical pixels, since a cached copy would not land on exact
    // device pixels.
    if (whole.isEmpty() || whole.toFloat() != area || g.getInternalContext().getPhysicalPixelScaleFactor() != 1.0f)
    {
        g.drawImage (get (id), area, juce::RectanglePlacement::stretchToFit);
        return;
    }

    // The context's own resampling, done once instead of at every paint.
    g.drawImageAt (getScaled (id, whole.getWidth(), whole.getHeight(), juce::Graphics::mediumResamplingQuality),
                   whole.getX(), whole.getY());
}
}
