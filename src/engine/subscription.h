// Subscription: owns one registration with a stream; disposing it (or destroying it) ends it.
#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace vindrel {

class Component;
class GameObject;

class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose) : dispose_(std::move(dispose)) {}
    Subscription(Subscription&& other) noexcept : dispose_(std::exchange(other.dispose_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Dispose();
            dispose_ = std::exchange(other.dispose_, nullptr);
        }
        return *this;
    }
    // Copies of a component (clones) start with no subscriptions.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Dispose(); }

    void Dispose() {
        if (auto dispose = std::exchange(dispose_, nullptr)) dispose();
    }
    bool active() const { return dispose_ != nullptr; }

    // Hands the subscription to a component or scene object: it ends when that is destroyed.
    void AddTo(Component& owner);
    void AddTo(GameObject& owner);

  private:
    std::function<void()> dispose_;
};

// A bag of subscriptions that ends them all together.
class CompositeSubscription {
  public:
    void Add(Subscription s) { items_.push_back(std::move(s)); }
    void Clear() { items_.clear(); }
    size_t size() const { return items_.size(); }

  private:
    std::vector<Subscription> items_;
};

}  // namespace vindrel
