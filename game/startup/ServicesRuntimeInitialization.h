// The start-up hook: before the first scene, instantiates the "Services" template, names the instance
// "Services", logs "<child> initialized" for each direct child and keeps it across scene loads.
#pragma once

class ServicesRuntimeInitialization {
public:
    ServicesRuntimeInitialization() = delete;

    /// Runs once, before the first scene loads. engine::InvalidOperationException when the template is
    /// missing.
    static void Execute();
};
