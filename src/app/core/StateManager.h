// The screen state machine: switches between registered screens and keeps
// at most one screen underneath a pushed overlay (a single slot, not a
// stack: a second push before a pop overwrites it).
#pragma once

#include <memory>
#include <vector>

#include "app/core/SceneBase.h"
#include "engine/runtime/Logger.h"

namespace QuorinBase {

template <class T>
class StateManager {
public:
    using State = SceneBase<T>;

    explicit StateManager(T& owner) : context(&owner) {}

    // Registration, in the order screens are listed.
    State& AddState(std::unique_ptr<State> state) {
        states.push_back(std::move(state));
        return *states.back();
    }
    const std::vector<std::unique_ptr<State>>& States() const { return states; }

    State* GetCurrentState() const { return currentState; }
    State* StackedState() const { return stackedState; }

    State* GetState(int sceneID) const {
        for (const auto& state : states)
            if (state->stateID == sceneID) return state.get();
        return nullptr;
    }

    void SetState(State* nextState) {
        if (nextState == currentState) return;
        if (currentState) currentState->Exit();
        currentState = nextState;
        nextState->Enter();
    }

    void ChangeState(int stateID) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i]->stateID == stateID) SetState(states[i].get());
    }

    void PushState(int stateID) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i]->stateID == stateID) PushState(states[i].get());
    }

    void PopState() {
        if (!stackedState) return;
        engine::Logger::Log("PopState : " + currentState->stateName);
        currentState->Exit();
        currentState = stackedState;
        stackedState = nullptr;
    }

    void Execute() {
        if (currentState) currentState->Execute();
    }

private:
    void PushState(State* newState) {
        if (newState == currentState) return;
        engine::Logger::Log("PushState : " + newState->stateName);
        stackedState = currentState;
        newState->Enter();
        currentState = newState;
    }

    std::vector<std::unique_ptr<State>> states;
    State* currentState = nullptr;
    State* stackedState = nullptr;
    T* context;
};

}  // namespace QuorinBase
