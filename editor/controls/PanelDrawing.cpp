/*
 * Free drawing functions for the parameter controls, all sized by a scale factor. Knobs split into
 * a static back (scale ring, shadow, cap) and a moving pointer. drawKnobBack can render the static
 * part once into a cached image and reuse it while drawKnobPointer redraws each value. waveSketch
 * samples one period of a shape, or a noise strip, through samples, normalises it and turns it
 * into a path. All knob angles share one 270-degree sweep.
 */
#include "PanelDrawing.h"

#include <map>
#include <tuple>

namespace PanelDrawing
{
namespace
{
    constexpr float pi = juce::MathConstants<float>::pi;
    // Angles run clockwise from 12 o'clock, because x uses sin and y uses −cos. The sweep goes
    // from −135° at lower left, over the top, to +135° at lower right.
    constexpr float startAngle = -0.75f * pi, sweepAngle = 1.5f * pi;

    void drawTriangle (juce::Graphics& g, juce::Point<float> centre, float size, float angle, juce::Colour colour)
    {
        juce::Path p;
        // The triangle points up before rotation; an angle of pi turns it to point down, as the
        // ring marker and selector arrow use.
        p.addTriangle (0.0f, -size * 0.5f, size * 0.5f, size * 0.4f, -size * 0.5f, size * 0.4f);
        p.applyTransform (juce::AffineTransform::rotation (angle).translated (centre));
        g.setColour (colour);
        g.fillPath (p);
    }

    //==============================================================================
    // Relative harmonic amplitudes of the wavetable shapes (5..16), each a
    // recognisable spectrum; the shape amount brings in the upper half.
    constexpr float tables[12][8] = {
        { 1.0f, 0.0f, 0.0f, 0.45f, 0.0f, 0.0f, 0.0f, 0.25f },    // bright bell partials
        { 1.0f, 0.3f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },      // soft, nearly sine
        { 1.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.4f },      // drawbar octaves
        { 1.0f, 0.0f, 0.2f, 0.0f, 0.1f, 0.0f, 0.0f, 0.0f },      // muted odd
        { 0.3f, 0.2f, 1.0f, 0.8f, 0.3f, 0.0f, 0.0f, 0.0f },      // nasal formant
        { 1.0f, -0.7f, 0.5f, -0.35f, 0.25f, 0.0f, 0.0f, 0.0f },  // springy
        { 1.0f, 0.0f, 0.6f, 0.0f, 0.5f, 0.0f, 0.4f, 0.0f },      // hollow odd series
        { 0.6f, 1.0f, 0.4f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },      // open vowel
        { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f },      // shrill comb
        { 1.0f, 0.15f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f },     // round vowel
        { 1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f },      // buzzy
        { 0.8f, 0.0f, 0.0f, 1.0f, 0.0f, 0.6f, 0.0f, 0.0f },      // nasal "meh"
    };

    /** Deterministic noise, so that a sketch looks the same every time it is drawn. */
    float noiseAt (int i) noexcept
    {
        // Hashes the index and keeps the low 16 bits, so the same i always yields the same value.
        // Dividing by 32767.5 and subtracting 1 maps 0..65535 onto −1..1.
        auto x = (juce::uint32) i * 2654435761u + 0x9e3779b9u;
        x ^= x >> 15; x *= 0x2c1b3c6du; x ^= x >> 12;
        return (float) (x & 0xffffu) / 32767.5f - 1.0f;
    }

    /** The sketch's samples, -1..1. */
    std::vector<float> samples (int type, float k, int n)
    {
        // waveSketch passes n of at least 16, so n − 1 is never zero and p runs from 0 to 1
        // inclusive.
        std::vector<float> y ((size_t) n, 0.0f);

        for (int i = 0; i < n; ++i)
        {
            const float p = (float) i / (float) (n - 1);
            float v = 0.0f;

            switch (type)
            {
                // A falling saw mixed with a double-rate saw: k 0 gives the plain ramp, k 1 an
                // equal mix of both.
                case 1: v = (1.0f - 0.5f * k) * (1.0f - 2.0f * p) + 0.5f * k * (1.0f - 2.0f * std::fmod (2.0f * p, 1.0f)); break;
                // A pulse whose high part shrinks from half the period at k 0 to 0.08 of it at k
                // 1.
                case 2: v = std::fmod (p, 1.0f) < 0.5f - 0.42f * k ? 1.0f : -1.0f; break;
                case 3:
                {
                    // A triangle whose peak moves from the middle toward the start as k grows. The
                    // phase is shifted by a quarter period at k 0 and not at all at k 1.
                    const float peak = 0.5f - 0.45f * k, q = std::fmod (p + 0.25f * (1.0f - k), 1.0f);
                    v = q < peak ? -1.0f + 2.0f * q / peak : 1.0f - 2.0f * (q - peak) / (1.0f - peak);
                    break;
                }
                // A sine with up to 0.45 of its third harmonic at k 1.
                case 4: v = std::sin (2.0f * pi * p) + 0.45f * k * std::sin (6.0f * pi * p); break;
                case 17:
                case 18:
                case 19:
                {
                    const float white = noiseAt (i);
                    // Type 17 averages neighbours and adds a value held over each group of four
                    // samples (i / 4); type 18 is raw; type 19 differences neighbours. k then
                    // scales the level from 0.35 up to 1.
                    if (type == 17)      v = 0.5f * (white + noiseAt (i - 1)) * 0.6f + 0.4f * noiseAt (i / 4);
                    else if (type == 18) v = white;
                    else                 v = 0.5f * (white - noiseAt (i - 1));
                    v *= 0.35f + 0.65f * k;
                    break;
                }
                default:
                    // Shapes 5..16 sum eight harmonics from their table row. k brings in harmonics
                    // 5..8 and shifts each harmonic's phase by j × 0.3k. Any other type stays flat
                    // at 0.
                    if (type >= 5 && type <= 16)
                    {
                        const auto& h = tables[type - 5];
                        for (int j = 0; j < 8; ++j)
                            v += h[j] * (j < 4 ? 1.0f : k) * std::sin (2.0f * pi * (float) (j + 1) * p + (float) j * 0.3f * k);
                    }
                    break;
            }

            y[(size_t) i] = v;
        }

        float peak = 0.0f;
        for (auto v : y)
            peak = juce::jmax (peak, std::abs (v));

        // This step only scales down: sums above 1 are brought to a peak of 1, while quieter
        // shapes keep their level.
        if (peak > 1.0f)
            for (auto& v : y)
                v /= peak;

        return y;
    }
}

//==============================================================================
void drawKnobBody (juce::Graphics& g, juce::Point<float> c, float scale)
{
    // A dark anodised cap with a dark track on its rim.
    const float r = 15.0f * scale;

    // A radial gradient whose light centre sits above left of the cap's centre, so the cap looks
    // lit from that side.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4b4f56), c.x - 5.0f * scale, c.y - 9.0f * scale,
                                             juce::Colour (0xff111214), c.x + 6.0f * scale, c.y + 12.0f * scale, true));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xff050505));
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 1.0f * scale);

    const float rt = r - 2.2f * scale;
    juce::Path track;
    // The track spans the full sweep at radius rt, the same arc drawKnobPointer fills up to the
    // value.
    track.addCentredArc (c.x, c.y, rt, rt, 0.0f, startAngle, startAngle + sweepAngle, true);
    g.setColour (juce::Colour (0xff26282c));
    g.strokePath (track, juce::PathStrokeType (2.0f * scale));

    const juce::Rectangle<float> top (c.x - 8.0f * scale, c.y - 8.0f * scale, 16.0f * scale, 16.0f * scale);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3c3f45), c.x, top.getY(), juce::Colour (0xff1b1c1f), c.x, top.getBottom(), false));
    g.fillEllipse (top);
}

void drawKnobPointer (juce::Graphics& g, juce::Point<float> c, float scale, float value)
{
    // The lit arc on the rim up to the value, and the white pointer.
    const float r = 15.0f * scale, rt = r - 2.2f * scale;
    // Value 0 points at −135°, 0.5 straight up and 1 at +135°.
    const float angle = startAngle + sweepAngle * value;

    // At 0 the arc would have no length, so only the pointer is drawn.
    if (value > 0.0f)
    {
        juce::Path arc;
        arc.addCentredArc (c.x, c.y, rt, rt, 0.0f, startAngle, angle, true);
        g.setColour (amber);
        g.strokePath (arc, juce::PathStrokeType (2.0f * scale, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    // The pointer runs from 3 units out from the centre to 4.5 units inside the rim, along the
    // value's angle.
    const juce::Point<float> tip (c.x + std::sin (angle) * (r - 4.5f * scale), c.y - std::cos (angle) * (r - 4.5f * scale));
    const juce::Point<float> root (c.x + std::sin (angle) * 3.0f * scale, c.y - std::cos (angle) * 3.0f * scale);
    g.setColour (juce::Colours::white);
    g.drawLine ({ root, tip }, 2.0f * scale);
}

void drawKnob (juce::Graphics& g, juce::Point<float> c, float scale, float value)
{
    // The body goes first so the lit arc and pointer sit on top of it.
    drawKnobBody (g, c, scale);
    drawKnobPointer (g, c, scale, value);
}

void drawKnobBack (juce::Graphics& g, juce::Point<float> c, float scale, int style)
{
    // Everything of a knob that does not move, rendered once per look and scale
    // at the pixel size it is shown at (so it stays sharp) and then reused.
    struct Key
    {
        int style, scale, fx, fy;
        bool operator< (const Key& o) const { return std::tie (style, scale, fx, fy) < std::tie (o.style, o.scale, o.fx, o.fy); }
    };

    // One cache for all callers. The key holds the style, the scale in thousandths and the
    // centre's pixel fraction in eighths. Knobs that differ only by whole pixels share one image.
    static std::map<Key, juce::Image> cache;

    // On a scaled context (a high-density display) an image would be resampled: draw directly.
    if (std::abs (g.getInternalContext().getPhysicalPixelScaleFactor() - 1.0f) > 0.01f)
    {
        if (style >= 0 && style <= 2)
            drawKnobRing (g, c, scale, style);

        g.setColour (juce::Colour (0x88000000));
        g.fillEllipse (c.x - 12.0f * scale, c.y - 10.0f * scale, 30.0f * scale, 30.0f * scale);
        drawKnobBody (g, c, scale);
        return;
    }

    // For example, c.x 100.3 gives ox 100 and fx round(2.4) = 2. The image centre sits at half +
    // 0.25 and lands on 100.25 when drawn at ox − half.
    const float ox = std::floor (c.x), oy = std::floor (c.y);
    const Key key { style, juce::roundToInt (scale * 1000.0f), juce::roundToInt ((c.x - ox) * 8.0f), juce::roundToInt ((c.y - oy) * 8.0f) };
    // Half the image side: 34 at scale 1, a 68-pixel square. It holds the style 2 ring's outer
    // radius of 28 and the shadow, which reaches 20 below the centre.
    const int half = (int) std::ceil (32.0f * scale) + 2;

    // Each zoom step of a grip drag brings new scales: the cache keeps what the screen shows
    // now (a few looks at one or two scales) and starts again before it grows without end.
    if (cache.size() >= 512 && cache.find (key) == cache.end())
        cache.clear();

    // operator[] inserts an empty image for a new key, which the null check then renders.
    auto& image = cache[key];

    if (image.isNull())
    {
        // The new image starts fully transparent, so only the ring, shadow and body show when it
        // is drawn over the panel.
        image = juce::Image (juce::Image::ARGB, 2 * half, 2 * half, true, juce::SoftwareImageType());
        juce::Graphics ig (image);
        const juce::Point<float> centre ((float) half + (float) key.fx / 8.0f, (float) half + (float) key.fy / 8.0f);

        if (style >= 0 && style <= 2)
            drawKnobRing (ig, centre, scale, style);

        ig.setColour (juce::Colour (0x88000000));
        // The shadow is offset down and right and drawn before the body, so the cap covers most of
        // it.
        ig.fillEllipse (centre.x - 12.0f * scale, centre.y - 10.0f * scale, 30.0f * scale, 30.0f * scale);
        drawKnobBody (ig, centre, scale);
    }

    // Drawing at whole pixels avoids resampling; the fraction is already built into the image
    // through fx and fy.
    g.drawImageAt (image, (int) ox - half, (int) oy - half);
}

void drawKnobRing (juce::Graphics& g, juce::Point<float> c, float scale, int style)
{
    // Style 1 marks the centre of a bipolar range; style 2 is a wider, finer scale.
    const int marks = style == 2 ? 21 : 11;
    // Style 2 uses 21 marks at larger radii. Every other style uses 11 marks at the smaller radii.
    const float inner = (style == 2 ? 24.0f : 19.5f) * scale, outer = (style == 2 ? 28.0f : 23.5f) * scale;

    for (int i = 0; i < marks; ++i)
    {
        // Marks spread evenly over the sweep: 11 marks step 27°, 21 marks step 13.5°.
        const float a = startAngle + sweepAngle * (float) i / (float) (marks - 1);
        // The two ends are always major. Style 1 adds its centre mark (index 5), and style 2 every
        // fifth mark (0, 5, 10, 15, 20).
        const bool major = i == 0 || i == marks - 1 || (style == 1 && i == marks / 2) || (style == 2 && i % 5 == 0);
        // Major marks start 1.5 units further in, so they are longer as well as brighter and
        // thicker.
        const float r0 = major ? inner - 1.5f * scale : inner;
        g.setColour (major ? juce::Colour (0xffe2e6ea) : juce::Colour (0xff9aa1a9));
        g.drawLine (c.x + std::sin (a) * r0, c.y - std::cos (a) * r0,
                    c.x + std::sin (a) * outer, c.y - std::cos (a) * outer, (major ? 1.8f : 1.1f) * scale);
    }

    if (style == 1)
        drawTriangle (g, { c.x, c.y - outer - 3.0f * scale }, 4.0f * scale, pi, amber);
}

void drawLed (juce::Graphics& g, juce::Rectangle<float> r, bool on)
{
    // The corner radius follows the height, so the LED keeps its shape at every size.
    const float corner = r.getHeight() * 0.2f;
    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (r, corner);

    // The lens is inset by 13% of the height, leaving a dark bezel around it.
    const auto lens = r.reduced (r.getHeight() * 0.13f);
    const juce::Colour lit (0xffe8402f);

    // The gradient runs top to bottom; only the y coordinates matter, so x is 0.
    if (on)
        g.setGradientFill (juce::ColourGradient (lit.brighter (0.7f), 0.0f, lens.getY(), lit.darker (0.3f), 0.0f, lens.getBottom(), false));
    else
        g.setGradientFill (juce::ColourGradient (lit.darker (1.9f).withMultipliedSaturation (0.8f), 0.0f, lens.getY(),
                                                 lit.darker (3.0f), 0.0f, lens.getBottom(), false));
    g.fillRoundedRectangle (lens, corner * 0.7f);

    g.setColour (juce::Colours::white.withAlpha (on ? 0.45f : 0.12f));
    // The highlight strip is the lens's top 35%, narrowed by a quarter of the lens height on each
    // side and moved down by 8% of it.
    g.fillRoundedRectangle (lens.withHeight (lens.getHeight() * 0.35f).reduced (lens.getHeight() * 0.25f, 0.0f)
                                .translated (0.0f, lens.getHeight() * 0.08f), corner * 0.4f);
}

void drawSelectorBar (juce::Graphics& g, juce::Rectangle<float> r, float scale)
{
    const float corner = 3.0f * scale;
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff07090a), 0.0f, r.getY(), juce::Colour (0xff15191c), 0.0f, r.getBottom(), false));
    g.fillRoundedRectangle (r, corner);
    g.setColour (juce::Colour (0xff3a3f46));
    g.drawRoundedRectangle (r.reduced (0.5f * scale), corner, 1.0f * scale);

    const float arrowWidth = 12.0f * scale;
    // The arrow sits in a 12-unit box at the right end, parted from the value area by a vertical
    // line.
    const auto arrowBox = r.withLeft (r.getRight() - arrowWidth);
    g.setColour (juce::Colour (0xff2a2e33));
    g.drawVerticalLine ((int) arrowBox.getX(), r.getY() + 3.0f * scale, r.getBottom() - 3.0f * scale);
    drawTriangle (g, arrowBox.getCentre().translated (0.5f * scale, 0.5f * scale), 6.0f * scale, pi, juce::Colour (0xffaab1b9));
}

juce::Path waveSketch (int waveType, int amount, juce::Rectangle<float> r)
{
    juce::Path path;
    // The amount is clamped to 0..127 and mapped to k in 0..1: 64 gives about 0.504, 127 gives 1.
    const float k = (float) juce::jlimit (0, 127, amount) * 32.0f / 127.0f / 32.0f;
    const float mid = r.getCentreY(), half = r.getHeight() * 0.42f;

    // Types outside 1..19 draw a flat line through the centre.
    if (waveType <= 0 || waveType > 19)
    {
        path.startNewSubPath (r.getX(), mid);
        path.lineTo (r.getRight(), mid);
        return path;
    }

    // Two samples per pixel of width, at least 16, so narrow boxes still get a smooth curve.
    const int n = juce::jmax (16, (int) r.getWidth() * 2);
    const auto y = samples (waveType, k, n);

    for (int i = 0; i < n; ++i)
    {
        // Peaks reach 0.42 of the height above or below the centre, leaving a margin at the edges.
        const juce::Point<float> p (r.getX() + r.getWidth() * (float) i / (float) (n - 1), mid - half * y[(size_t) i]);
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    return path;
}
}
