// Registers the dialog framework's and the paged views' component classes (and the screen controller's)
// with the template registry, so templates can name them. Called once at start by the app and by tests;
// calling it again is harmless.
#pragma once

void RegisterUIComponents();
