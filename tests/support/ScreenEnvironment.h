#pragma once

// The environment a section screen under test is built with: the store's context and, for the
// screens that navigate, the navigation state. No window actions.

#include "shell/ViewEnvironment.h"

class AppNavigation;
class ModelContext;

inline ViewEnvironment screenEnvironment(ModelContext& context, AppNavigation* navigation = nullptr)
{
    ViewEnvironment environment;
    environment.navigation = navigation;
    environment.context = &context;
    return environment;
}
