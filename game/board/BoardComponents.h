// Registers the board's component classes for templates.
#pragma once

void RegisterBoardComponents();
