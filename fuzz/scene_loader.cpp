// Scene files are outside data: any text must load or fail with a message, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "headless_once.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/scene_loader.h"

namespace tl {
namespace {
struct Record {
  float f = 0;
  Ref<Node> node;
  template <class V>
  void VisitFields(V& v) {
    v.config("f", f);
    v.config("node", node);
  }
};
class FuzzProbe : public Behaviour {
  TL_BEHAVIOUR(FuzzProbe)
 public:
  int i = 0;
  std::string s;
  Vec3 v;
  Ref<Node> target;
  Ref<FuzzProbe> peer;
  std::vector<Record> list;
  template <class V>
  void VisitFields(V& vis) {
    vis.config("m_count", i);
    vis.config("m_label", s);
    vis.config("m_offset", v);
    vis.config("m_target", target);
    vis.config("m_peer", peer);
    vis.config("m_list", list);
  }
};
TL_REGISTER_BEHAVIOUR(FuzzProbe);
}  // namespace
}  // namespace tl

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tl::Log::SetEcho(false);
  // Behaviours that the text names may reach the platform when they wake.
  tl::fuzz::InstallHeadlessPlatformOnce();
  tl::Scene scene;
  std::string error;
  tl::SceneLoader::LoadText(scene, std::string_view(reinterpret_cast<const char*>(data), size),
                            "fuzz.json", &error);
  return 0;
}
