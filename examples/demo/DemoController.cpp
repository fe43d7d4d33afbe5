/*
 * Starts a virtual controller inside this process and routes the motion library to it. The route
 * is added last because it needs the port the controller has once it is started.
 */
#include "DemoController.h"

#include <orvmotion/AdsRoute.h>

namespace Demo {

DemoController::DemoController() {
    Orvane::Sim::ControllerConfig config;  // 127.0.0.1, a free port, version 1.3.11
    controller_ = std::make_unique<Orvane::Sim::VirtualController>(config);
    for (auto& model : Orvane::Sim::MakeStandardModels()) controller_->AddModel(std::move(model));
    controller_->Start();
    for (std::size_t i = 0; i < netId_.size(); ++i) netId_[i] = config.netId[i];
    Orvane::Motion::Ads::AddRoute(netId_.data(), config.listenHost, controller_->Port());
}

DemoController::~DemoController() {
    controller_->Stop();
}

}  // namespace Demo
