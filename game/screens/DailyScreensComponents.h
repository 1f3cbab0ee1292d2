// Registers the daily challenge and achievement screens for templates. Called once at start-up and by
// tests, beside the other Register*Components calls.
#pragma once

void RegisterDailyScreensComponents();
