/*
 * Keeps a group's drawing in an image at the screen's physical pixel scale, redraws only the areas
 * marked invalid and copies the image to the screen on each paint. When an editor closes, a
 * process-wide singleton keeps each group's image by slot, together with a fingerprint from
 * lookOf. A later cache for the same slot adopts that image on its first paint only if the pixel
 * size and the fingerprint both match.
 */
#include "GroupImageCache.h"
#include "GroupClass.h"

#include <map>

namespace
{
    /** The images the groups of closed editors showed, one per group and layer. */
    struct KeptImages : private juce::DeletedAtShutdown
    {
        // One kept picture and the fingerprint it was taken with.
        struct Entry
        {
            juce::uint64 look = 0;
            juce::Image image;
        };

        ~KeptImages() override { clearSingletonInstance(); }

        std::map<int, Entry> entries;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (KeptImages)
    };

    JUCE_IMPLEMENT_SINGLETON (KeptImages)

    int slotOf (const GroupClass& group) noexcept { return group.getId() * 2 + group.getLayer(); }

    // Xor, then multiply, so both each value and the order of values change the result.
    void mix (juce::uint64& hash, juce::uint64 value) noexcept
    {
        hash = (hash ^ value) * 1099511628211ULL;
    }
}

GroupImageCache::GroupImageCache (GroupClass& g) : owner (g) {}

GroupImageCache::~GroupImageCache() = default;

// Moves the image out, so this cache holds no picture afterwards; keeping again for the same slot
// replaces the earlier entry.
void GroupImageCache::keepForNextEditor()
{
    // What this group shows now is what the next editor's group would draw first.
    if (image.isValid() && validArea.containsRectangle (owner.getLocalBounds()))
        KeptImages::getInstance()->entries[slotOf (owner)] = { lookOf (owner, image.getBounds()), std::move (image) };
}

void GroupImageCache::forgetKeptImages()
{
    if (auto* kept = KeptImages::getInstanceWithoutCreating())
        kept->entries.clear();
}

juce::uint64 GroupImageCache::lookOf (const GroupClass& group, juce::Rectangle<int> imageBounds)
{
    juce::uint64 hash = 14695981039346656037ULL;

    for (const int v : { group.getId(), group.getLayer(), imageBounds.getWidth(), imageBounds.getHeight(),
                         group.isLargeLayout() ? 1 : 0 })
        mix (hash, v);

    // Each control adds its index, knob frame, value text and shown value, so any changed value
    // gives a different fingerprint.
    for (auto* c : group.getControls())
    {
        mix (hash, c->getModelIndex());
        mix (hash, c->getKnobFrame());
        mix (hash, c->getValueText().hashCode64());
        mix (hash, c->getShownValue());
    }

    return hash;
}

void GroupImageCache::takeKeptImage (juce::Rectangle<int> imageBounds)
{
    auto* kept = KeptImages::getInstanceWithoutCreating();

    if (kept == nullptr)
        return;

    const auto found = kept->entries.find (slotOf (owner));

    if (found == kept->entries.end())
        return;

    // Taken or not, an image is used once: the group's own picture replaces it when it closes.
    auto entry = std::move (found->second);
    // The entry is removed before the check, so a picture that doesn't match is not kept for any
    // later group.
    kept->entries.erase (found);

    // A kept 400x200 image is refused by a group now drawn at 402x200, or by one whose values
    // changed since.
    if (entry.image.getBounds() == imageBounds && entry.look == lookOf (owner, imageBounds))
    {
        image = entry.image;
        validArea = owner.getLocalBounds();
    }
}

void GroupImageCache::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto bounds = owner.getLocalBounds();
    // Physical pixels: a 200x100 group at scale 2 needs a 400x200 image.
    const auto imageBounds = bounds * scale;

    // A missing image or a changed size or scale starts over, from a kept picture if one matches,
    // else from a blank image of at least 1x1.
    if (image.isNull() || image.getBounds() != imageBounds)
    {
        image = {};
        validArea.clear();
        takeKeptImage (imageBounds);

        // An opaque group is copied, not blended.
        if (image.isNull())
            image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB,
                                 juce::jmax (1, imageBounds.getWidth()), juce::jmax (1, imageBounds.getHeight()),
                                 ! owner.isOpaque());
    }

    // Valid rectangles are cut out of the clip, so only invalid areas are drawn again and the rest
    // keeps its pixels.
    if (! validArea.containsRectangle (bounds))
    {
        juce::Graphics imageGraphics (image);
        auto& context = imageGraphics.getInternalContext();
        context.addTransform (juce::AffineTransform::scale (scale));

        for (auto& valid : validArea)
            context.excludeClipRectangle (valid);

        // A transparent group clears its invalid area first, since its drawing would otherwise
        // blend over the stale pixels.
        if (! owner.isOpaque())
        {
            context.setFill (juce::Colours::transparentBlack);
            context.fillRect (bounds, true);
            context.setFill (juce::Colours::black);
        }

        owner.paintEntireComponent (imageGraphics, true);
    }

    validArea = bounds;

    // Only the alpha counts when drawing an image, so this applies the group's alpha.
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    // Scales back to logical size: 200 / 400 gives 0.5 in the example above.
    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) bounds.getWidth() / (float) imageBounds.getWidth(),
                                                                 (float) bounds.getHeight() / (float) imageBounds.getHeight()), false);
}

bool GroupImageCache::invalidateAll()
{
    validArea.clear();
    return true;
}

bool GroupImageCache::invalidate (const juce::Rectangle<int>& area)
{
    validArea.subtract (area);
    return true;
}

void GroupImageCache::releaseResources()
{
    image = {};
    validArea.clear();
}
