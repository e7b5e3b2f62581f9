#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tl {

class Node;
class Scene;

// Builds display-tree nodes from a scene file (assets/Scenes/*.json, documented in
// docs/scene-format.md). Every node and behaviour is constructed and its fields set, then every
// reference is resolved, and only then are the active roots activated (Awake, OnEnable), so the
// first hooks see the whole resolved tree. A file that names an unknown type, field or path, or
// gives a value of the wrong type, loads nothing and reports the file, the JSON path and what
// was expected.
class SceneLoader {
 public:
  static bool LoadText(Scene& scene, std::string_view text, const std::string& fileName,
                       std::string* error, std::vector<Node*>* roots = nullptr);
  static bool LoadFile(Scene& scene, const std::string& path, std::string* error,
                       std::vector<Node*>* roots = nullptr);
  // A scene of the resource store by path without extension ("Scenes/Main").
  static bool LoadResource(Scene& scene, std::string_view path, std::string* error,
                           std::vector<Node*>* roots = nullptr);
};

}  // namespace tl
