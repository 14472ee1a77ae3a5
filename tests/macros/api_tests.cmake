# The script API and the object bridge.
