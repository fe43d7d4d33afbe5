var searchData=
[
  ['connectionlosterror_0',['ConnectionLostError',['../classOrvane_1_1Motion_1_1System.html#a72cf584ff36bd6fe6351defeb9e3a386a7314ef07761598dd3e0dd2db8db59599',1,'Orvane::Motion::System']]]
];
