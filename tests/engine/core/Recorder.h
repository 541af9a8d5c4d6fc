/*
 * Turns lifecycle calls into lines of text, so that tests can compare both which hooks ran and in
 * what order across several behaviours. Each hook passes its name to note(), which puts the label
 * in front.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A behaviour that writes every lifecycle call into a shared journal as "name.hook".
class Recorder : public engine::Behaviour {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }

    void note(const std::string& hook) { m_journal->push_back(m_label + "." + hook); }

private:
    // Not owned: the vector must outlive the recorder, which still writes to it in onDestroy.
    std::vector<std::string>* m_journal;
    std::string m_label;
};
