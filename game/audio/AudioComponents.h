// Registers the sound component classes by type name so templates and scenes can name them. Called once
// at start by the program (and by tests that instance templates). Main thread.
#pragma once

void RegisterAudioComponents();
