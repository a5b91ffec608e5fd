#!/usr/bin/env bash
# The window scenario on a 1920x1080 screen.
E2E_NAME=window_fullhd E2E_SCREEN=1920x1080 exec bash "$(dirname "$0")/scenario_window.sh" "$@"
