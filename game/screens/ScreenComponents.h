// Registers the screens' component classes for templates.
#pragma once

void RegisterScreenComponents();
