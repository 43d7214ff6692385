// A component that appends "<name>.<Callback>" to a shared list for every life-cycle call.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"

namespace vindrel::test {

// Several recorders can share one list, which then shows the order of calls across components as
// well as within one.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
    // Not owned: the list must outlive the component, since OnDestroy still appends to it.
    std::vector<std::string>* log_;
    std::string name_;
    // Set to false to keep the three per-frame callbacks out of the list; the others are still
    // recorded.
    bool recordUpdates = true;

  protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        if (recordUpdates) Add("Update");
    }
    void FixedUpdate() override {
        if (recordUpdates) Add("FixedUpdate");
    }
    void LateUpdate() override {
        if (recordUpdates) Add("LateUpdate");
    }
    void OnApplicationPause(bool paused) override { Add(paused ? "Pause" : "Resume"); }
    void OnDestroy() override { Add("OnDestroy"); }

  private:
    void Add(const char* what) { log_->push_back(name_ + "." + what); }
};

}  // namespace vindrel::test
