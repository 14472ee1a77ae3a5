WScript.Echo "café"
