// The base of every screen: its id, its name, the context it works on, and
// the four operations the state machine calls.
#pragma once

#include <cstdint>
#include <string>

#include "engine/runtime/Logger.h"

namespace QuorinBase {

template <class T>
class SceneBase {
public:
    SceneBase(T& owner, int32_t id, std::string name)
        : stateID(id), stateName(std::move(name)), context(&owner) {}
    virtual ~SceneBase() = default;
    SceneBase(const SceneBase&) = delete;
    SceneBase& operator=(const SceneBase&) = delete;

    // Screen changes go straight to the platform log.
    virtual void Enter() { engine::Logger::Print("Enter : " + stateName); }
    virtual void Execute() {}
    virtual void Exit() { engine::Logger::Print("Exit : " + stateName); }
    virtual void HandleMessage(const std::string& msg) { engine::Logger::Log("Handle Message : " + msg); }

    int32_t stateID = -1;
    std::string stateName;
    T* context = nullptr;
};

}  // namespace QuorinBase
