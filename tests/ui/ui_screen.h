/*
 * Builds the JSON text of a dense scene by string concatenation, for a test to load. Small lambdas
 * make the repeated fragments, and the loops append one control at a time to a single string. The
 * order of the appends matters, because brackets opened in one step are closed in a later one.
 */
#pragma once

#include <string>

namespace tl::test {

// A full screen of 60 controls on a phone: 36 buttons with labels in a scroll view's grid,
// 12 toggles in a group, 6 dropdowns and 6 text fields, each on a sliced round picture.
inline std::string SixtyControls() {
  // Places a control from the top left corner of its parent, so y is negative going down.
  auto rect = [](int x, int y, int w, int h) {
    return R"({"m_anchorMin": [0, 1], "m_anchorMax": [0, 1], "m_pivot": [0, 1], "m_anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "m_sizeDelta": [)" +
           std::to_string(w) + ", " + std::to_string(h) + "]}";
  };
  const std::string face = R"({"type": "Image", "m_sprite": "res:Art/ui_button", "m_type": "Sliced",
    "m_borderMin": [64, 64], "m_borderMax": [64, 64]})";
  // The label stretches over its whole parent. The text goes into the JSON unescaped, so it must
  // hold no quotes or backslashes.
  auto label = [](const std::string& text) {
    return R"({"name": "Label", "rect": {"m_anchorMin": [0, 0], "m_anchorMax": [1, 1], "m_sizeDelta": [0, 0]},
      "components": [{"type": "Label", "m_text": ")" +
           text + R"(", "m_fontSize": 40}]})";
  };
  std::string s = R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "ToggleGroup"}],
    "children": [{"name": "List", "rect": )" +
                  rect(40, -40, 1000, 1000) +
                  R"(, "components": [{"type": "RectMask"},
      {"type": "ScrollRect", "m_content": "@/Canvas/List/Grid#RectTransform"}],
    "children": [{"name": "Grid", "rect": {"m_anchorMin": [0, 1], "m_anchorMax": [1, 1], "m_pivot": [0.5, 1], "m_sizeDelta": [0, 0]},
      "components": [{"type": "GridLayoutGroup", "m_cellSize": [230, 150], "m_spacing": [20, 20], "m_fitHeight": true}],
      "children": [)";
  // Four 230-wide cells with 20 between them take 980 of the list's 1000. At four across, 36
  // buttons need nine rows, 1510 high, so the list has something to scroll.
  for (int i = 0; i < 36; ++i)
    s += std::string(i ? "," : "") + R"({"name": "B)" + std::to_string(i) + R"(", "rect": {}, "components": [)" +
         face + R"(, {"type": "Button"}], "children": [)" + label("Go " + std::to_string(i)) + "]}";
  // Closes the grid and the list but leaves the canvas's children open, which is why each later
  // control starts with a comma.
  s += "]}]}";
  for (int i = 0; i < 12; ++i)
    s += R"(, {"name": "T)" + std::to_string(i) + R"(", "rect": )" +
         rect(40 + (i % 6) * 170, -1080 - (i / 6) * 170, 150, 150) + R"(, "components": [)" + face +
         R"(, {"type": "Toggle", "m_group": "@/Canvas#ToggleGroup"}]})";
  // Three to a row: D4 lands at x 380, y -1580. The caption path repeats the index so that each
  // dropdown refers to its own label.
  for (int i = 0; i < 6; ++i)
    s += R"(, {"name": "D)" + std::to_string(i) + R"(", "rect": )" +
         rect(40 + (i % 3) * 340, -1440 - (i / 3) * 140, 320, 120) + R"(, "components": [)" + face +
         R"(, {"type": "Dropdown", "m_captionText": "@/Canvas/D)" + std::to_string(i) +
         R"(/Label#Label", "m_options": [{"m_text": "One"}, {"m_text": "Two"}]}], "children": [)" +
         label("") + "]}";
  for (int i = 0; i < 6; ++i)
    s += R"(, {"name": "F)" + std::to_string(i) + R"(", "rect": )" +
         rect(40 + (i % 3) * 340, -1720 - (i / 3) * 100, 320, 90) + R"(, "components": [)" + face +
         R"(, {"type": "InputField", "m_text": "Ann", "m_textComponent": "@/Canvas/F)" + std::to_string(i) +
         R"(/Label#Label"}], "children": [)" + label("") + "]}";
  return s + "]}]}";
}

}  // namespace tl::test
