#pragma once

#include <memory>

#include "platform/material.h"
#include "render/layer_info.h"

namespace tl::test {

// A layer of one draw type with a blank material of its own and the default mapping.
inline LayerInfo MakeLayer(LayerInfo::DrawType type) {
  LayerInfo info;
  info.m_drawType = type;
  info.m_material = std::make_shared<Material>();
  return info;
}

// A layer of one draw type drawn with `material`, its body and its heads mapped as given.
inline LayerInfo MappedLayer(LayerInfo::DrawType type, std::shared_ptr<Material> material,
                             LayerInfo::MapType map, LayerInfo::MapType heads) {
  LayerInfo l;
  l.m_drawType = type;
  l.m_mapType = map;
  l.m_headsMapType = heads;
  l.m_material = std::move(material);
  return l;
}

// A layer drawn with a material of the assets (such as "Materials/Outline"), `weight` wide,
// its body mapped along the stroke, offset by z in depth.
inline LayerInfo AssetLayer(LayerInfo::DrawType type, const char* material, float weight, float z,
                            LayerInfo::MapType heads) {
  LayerInfo l =
      MappedLayer(type, Material::LoadResource(material), LayerInfo::MapType::LocalFixed, heads);
  l.m_weight = weight;
  l.m_Offset = {0, 0, z};
  return l;
}

}  // namespace tl::test
