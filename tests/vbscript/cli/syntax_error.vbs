WScript.Echo "never"
If x Then
