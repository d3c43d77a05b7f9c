/*
 * Builds small physics scenes in code and steps them by hand, so that a test can check what each
 * object heard. PhysicsTest holds the Engine; its helpers create objects and hang colliders,
 * bodies and a Journal on them. The journals of one test append to one shared list, each line
 * stamped with the world's step count, and Heard later filters that list by object name and drops
 * the stamp. Objects are told apart by name alone, so those a test listens to need different
 * names.
 */
#pragma once
// Small scenes for the physics tests: objects with bodies and colliders, a journal of reports.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace drift::test {

// Writes every report its object hears as "step name verb other".
class Journal : public Component {
public:
    // Not owned. While it is null nothing is written, but onReport is still called.
    std::vector<std::string>* lines = nullptr;
    std::function<void(const std::string& verb, Collider2D& other)> onReport;

    void OnTriggerEnter2D(Collider2D& o) override { Note("TriggerEnter", o); }
    void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", o); }
    void OnCollisionEnter2D(const Collision2D& c) override { Note("CollisionEnter", *c.collider); }
    void OnCollisionStay2D(const Collision2D& c) override { Note("CollisionStay", *c.collider); }
    void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", *c.collider); }

private:
    void Note(const std::string& verb, Collider2D& other) {
        if (lines)
            lines->push_back(std::to_string(PhysicsWorld::Get().stepCount()) + " " +
                             gameObject().name() + " " + verb + " " + other.gameObject().name());
        // Runs after the line is stored, so a callback that reads the list finds its own report
        // there.
        if (onReport) onReport(verb, other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this must stay above engine.
    std::vector<std::string> lines; // outlives the engine: teardown must not write to it
    Engine engine;

    // One physics step (and one frame around it).
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            engine.Step(Time::fixedDeltaTime());
    }

    GameObject* Make(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform().SetPosition({at.x, at.y, 0});
        return g;
    }
    Journal* Listen(GameObject* g) {
        auto* j = g->AddComponent<Journal>();
        j->lines = &lines;
        return j;
    }
    BoxCollider2D* Box(GameObject* g, Vec2 size, bool trigger = false) {
        auto* c = g->AddComponent<BoxCollider2D>();
        c->SetSize(size);
        c->SetIsTrigger(trigger);
        return c;
    }
    CircleCollider2D* Circle(GameObject* g, float radius, bool trigger = false) {
        auto* c = g->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return c;
    }
    Rigidbody2D* Body(GameObject* g, RigidbodyType2D type, Vec2 velocity = {}) {
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetVelocity(velocity);
        return rb;
    }

    // The lines one object heard, without the step numbers.
    std::vector<std::string> Heard(const std::string& name) const {
        std::vector<std::string> out;
        for (auto& l : lines) {
            auto sp = l.find(' ');
            // For "12 Box TriggerStay Pad" sp is 2 and the four characters from 3 on are compared
            // with "Box ". The space in the comparison keeps "Box" from matching an object called
            // "Boxer".
            if (l.compare(sp + 1, name.size() + 1, name + " ") == 0)
                out.push_back(l.substr(sp + 1));
        }
        return out;
    }
};

} // namespace drift::test
