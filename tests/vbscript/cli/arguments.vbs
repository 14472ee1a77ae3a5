WScript.Echo "count", WScript.Arguments.Count
For Each a In WScript.Arguments
  WScript.Echo a
Next
WScript.Echo WScript.Arguments(0) & "|" & WScript.Arguments.Item(1), 1 + 1, Null, True
MsgBox "a message"
name = InputBox("Your name?")
WScript.Echo "hello " & name & "|" & IsEmpty(InputBox("again?"))
WScript.Quit 3
WScript.Echo "not reached"
