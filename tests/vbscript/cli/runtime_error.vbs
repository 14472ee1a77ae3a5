WScript.Echo "before"
Sub Fail
  x = 1 / 0
End Sub
Fail
