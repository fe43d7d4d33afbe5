var searchData=
[
  ['turnonservo_0',['TurnOnServo',['../classOrvane_1_1Motion_1_1AxisComponents.html#a020e3400090b945db7257d4b3fe1a141',1,'Orvane::Motion::AxisComponents']]]
];
