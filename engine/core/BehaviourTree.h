#pragma once
// Behaviour trees for scripted enemies: sequence, selector, condition, action and wait nodes,
// ticked explicitly with the elapsed game time (once per physics step).
//
//   tree = BT::Tree(BT::Sequence("sequence", {
//       BT::Action(*this, "Shoot", [this] { gun->Fire(); return BT::Status::Success; }),
//       BT::Wait(1.0f),
//   }));
//   tree.Tick(dt);
//
// Actions and conditions are owner-bound callbacks (Callback.h): each is given the object it
// belongs to, and once that object is destroyed an action answers Failure and a condition false.
//
// Timing. Waits keep exact time: a wait ends N seconds after it began, and a step that follows
// it in the same tick begins at that moment, not at the tick. When a wait ended the whole tree,
// the tree's restart on the next tick also begins there. A loop of waits and instant steps thus
// keeps its rhythm however the tick length divides it (a 2 s loop at 50 ticks per second repeats
// every 100 ticks, not every 101).
#include "engine/core/Callback.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace drift::BT {

enum class Status { Success, Failure, Continue, Running = Continue };

// Tree time in microseconds, so sums of fixed steps compare exactly with wait lengths.
struct TickContext {
    std::int64_t now = 0;     // this tick's time since the tree's first tick
    std::int64_t cursor = 0;  // when the next step to start is taken to begin
    bool timed = false;       // cursor was set by a wait that ended in this tick
};

class Node {
public:
    explicit Node(std::string label) : label_(std::move(label)) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    Status Tick(TickContext& context);
    // Back to not started, children included.
    virtual void Reset() { running_ = false; }
    const std::string& Label() const { return label_; }
    bool IsRunning() const { return running_; }

protected:
    // resumed: the node answered Continue on its last tick and is picking up where it left off.
    virtual Status OnTick(TickContext& context, bool resumed) = 0;

private:
    std::string label_;
    bool running_ = false;
};

// Nodes are shared pointers so builder lists can be written in braces; a node belongs to one tree.
using NodePtr = std::shared_ptr<Node>;

class Composite : public Node {
public:
    Composite(std::string label, std::vector<NodePtr> children);
    void Reset() override;
    const std::vector<NodePtr>& Children() const { return children_; }

protected:
    std::vector<NodePtr> children_;
    std::size_t current_ = 0;
};

// Runs children in order while they succeed; a child answering Continue is resumed on the
// next tick; fails at the first failing child. Starts again from the first child next time.
class SequenceNode final : public Composite {
public:
    using Composite::Composite;

protected:
    Status OnTick(TickContext& context, bool resumed) override;
};

// Runs children in order until one succeeds; fails when all of them failed.
class SelectorNode final : public Composite {
public:
    using Composite::Composite;

protected:
    Status OnTick(TickContext& context, bool resumed) override;
};

class ConditionNode final : public Node {
public:
    ConditionNode(std::string label, Callback<bool()> predicate)
        : Node(std::move(label)), predicate_(std::move(predicate)) {}

protected:
    Status OnTick(TickContext& context, bool resumed) override;

private:
    Callback<bool()> predicate_;
};

class ActionNode final : public Node {
public:
    ActionNode(std::string label, Callback<Status()> action)
        : Node(std::move(label)), action_(std::move(action)) {}

protected:
    Status OnTick(TickContext& context, bool resumed) override;

private:
    Callback<Status()> action_;
};

// Answers Continue until its time in game seconds has passed since it began, then Success.
class WaitNode final : public Node {
public:
    WaitNode(std::string label, float seconds);
    float Seconds() const { return static_cast<float>(duration_) / 1e6f; }

protected:
    Status OnTick(TickContext& context, bool resumed) override;

private:
    std::int64_t duration_;
    std::int64_t start_ = 0;
};

// A tree loops for as long as it is ticked: after the root finishes, the next tick starts it again.
class Tree {
public:
    Tree() = default;
    explicit Tree(NodePtr root) : root_(std::move(root)) {}
    Tree(Tree&&) noexcept = default;
    Tree& operator=(Tree&&) noexcept = default;

    // dt: game seconds since the previous tick. The tree's clock starts at its first tick.
    // An empty tree answers Failure.
    Status Tick(float dt);
    void Reset();

    explicit operator bool() const { return root_ != nullptr; }
    Node* Root() const { return root_.get(); }
    // Game seconds from the first tick to the latest one.
    double Time() const { return static_cast<double>(now_) / 1e6; }
    std::uint64_t TickCount() const { return ticks_; }

private:
    NodePtr root_;
    std::int64_t now_ = 0;
    std::uint64_t ticks_ = 0;
    std::optional<std::int64_t> restartAt_;
};

// Builders. Labels are for reading a tree in a debugger; they have no effect.
NodePtr Sequence(std::vector<NodePtr> children);
NodePtr Sequence(std::string label, std::vector<NodePtr> children);
NodePtr Selector(std::vector<NodePtr> children);
NodePtr Selector(std::string label, std::vector<NodePtr> children);
NodePtr Wait(float seconds);
NodePtr Wait(std::string label, float seconds);

template <class O, class F> NodePtr Condition(const O& owner, std::string label, F&& predicate) {
    return std::make_shared<ConditionNode>(std::move(label),
                                           Callback<bool()>(owner, std::forward<F>(predicate)));
}
template <class O, class F> NodePtr Condition(const O& owner, F&& predicate) {
    return Condition(owner, std::string("condition"), std::forward<F>(predicate));
}

// An action is a callable answering a Status; one that returns nothing always succeeds.
template <class O, class F> NodePtr Action(const O& owner, std::string label, F&& action) {
    using D = std::decay_t<F>;
    if constexpr (std::is_void_v<std::invoke_result_t<D&>>) {
        return std::make_shared<ActionNode>(
            std::move(label), Callback<Status()>(owner, [f = D(std::forward<F>(action))]() mutable {
                f();
                return Status::Success;
            }));
    } else {
        static_assert(std::is_same_v<std::invoke_result_t<D&>, Status>,
                      "an action returns BT::Status or nothing");
        return std::make_shared<ActionNode>(std::move(label),
                                            Callback<Status()>(owner, std::forward<F>(action)));
    }
}
template <class O, class F> NodePtr Action(const O& owner, F&& action) {
    return Action(owner, std::string("action"), std::forward<F>(action));
}

} // namespace drift::BT
