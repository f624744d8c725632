/*
 * Checks that a slider clamps and rounds the values it is given, and that it notifies only when
 * the resulting value differs from the current one. MakeSlider sets the range before attaching a
 * listener that appends to seen, so the log starts with the first value a test sets.
 */
#include "engine/ui/Slider.hpp"

#include <gtest/gtest.h>

#include "WidgetFixture.hpp"

using namespace engine;

namespace {

class SliderTest : public busgame::test::WidgetFixture {
protected:
    Slider* MakeSlider(float min, float max, bool whole) {
        auto* slider = Node("Slider")->AddComponent<Slider>();
        slider->minValue = min;
        slider->maxValue = max;
        slider->wholeNumbers = whole;
        slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
        return slider;
    }
    std::vector<float> seen;
};

TEST_F(SliderTest, ValueIsClampedAndRoundedAsSet) {
    struct Case {
        float min, max;
        bool whole;
        float input, expected;
    };
    // With whole numbers, halves go to the even neighbour: 2.5 becomes 2 but 3.5 becomes 4.
    // Results stay in the range, so 9.7 gives 5.
    const Case cases[] = {
        {0, 10, false, 3.25f, 3.25f},  {0, 10, false, -4, 0},   {0, 10, false, 42, 10},
        {1, 5, true, 2.4f, 2},         {1, 5, true, 2.5f, 2},   {1, 5, true, 3.5f, 4},
        {1, 5, true, 9.7f, 5},         {1, 5, true, -1, 1},
    };
    for (const Case& c : cases) {
        Slider* slider = MakeSlider(c.min, c.max, c.whole);
        slider->SetValue(c.input);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.input;
        DestroyImmediate(&slider->gameObject());
    }
}

TEST_F(SliderTest, NotifiesOnlyWhenTheClampedValueChanges) {
    Slider* slider = MakeSlider(0, 10, true);
    slider->SetValue(4);
    slider->SetValue(4.2f);   // rounds to 4: no change
    slider->SetValue(12);     // clamps to 10
    slider->SetValue(11);     // still 10
    slider->SetValueWithoutNotify(3);
    // The silent call has already stored 3, so this one is no change and seen ends at 10.
    slider->SetValue(3);
    EXPECT_EQ(seen, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(slider->value(), 3);
}

TEST_F(SliderTest, NarrowedRangeClampsTheValueRead) {
    // A stored setting outside the authored range comes back clamped (the settings page relies on it).
    Slider* slider = MakeSlider(0, 100, false);
    slider->SetValue(80);
    slider->maxValue = 50;
    // The maximum is a plain field, so the 80 set earlier is clamped on reading.
    EXPECT_FLOAT_EQ(slider->value(), 50);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
    slider->SetNormalizedValue(0.5f);
    // Normalized values use the narrowed range: 0.5 of 0 to 50 is 25.
    EXPECT_FLOAT_EQ(slider->value(), 25);
}

}  // namespace
