#pragma once
// Object templates registered by path ("Popup/WaitingCanvas", "Pets/PET_1") and built on demand.
#include <functional>
#include <string>
#include <vector>

namespace drift {

class GameObject;

namespace Templates {
using Builder = std::function<void(GameObject& root)>;

void Register(const std::string& path, Builder build);
bool Has(const std::string& path);
std::vector<std::string> Paths();
void Clear();

// Builds the template as one batch: every component exists before any Awake runs. The root is
// named after the last part of the path. Returns nullptr (with an error) for an unknown path.
GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
} // namespace Templates

} // namespace drift
