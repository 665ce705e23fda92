#pragma once
namespace engine::ui {
// Registers the canvas components for templates: Canvas, CanvasScaler, RectTransform, Image, Text,
// Button, Toggle, ToggleGroup, Mask, CanvasGroup.
void RegisterComponents();
}  // namespace engine::ui
